# The settings page and hub, the about dialog and what the group pages share.
ledra_add_screen_folder()
