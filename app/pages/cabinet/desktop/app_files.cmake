# The desktop file manager: the folder tree, the file list and table, the detail pane, its menus and dialogs.
ledra_add_screen_folder()
