# The file cabinet screens: the folder tree and file lists, due dates and the cabinet sheets.
ledra_add_screen_folder()
