# The desktop file manager's dialogs: folder name, move, due date and tags, with their frame and buttons.
ledra_add_screen_folder()
