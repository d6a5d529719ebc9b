# The desktop file manager: the folder tree, the file list and table, its menus and view state (the detail pane and the dialogs in sub-folders).
ledra_add_screen_folder()
