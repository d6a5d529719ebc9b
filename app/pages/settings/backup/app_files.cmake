# The backup export and the import wizard, with the buttons and cards of the data screens.
ledra_add_screen_folder()
