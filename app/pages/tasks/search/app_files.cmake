# The global search sheet.
ledra_add_screen_folder()
