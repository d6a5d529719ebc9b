# The version and update group page and the version history.
ledra_add_screen_folder()
