# The desktop file manager's detail pane: the selected folder's or file's properties and tabs.
ledra_add_screen_folder()
