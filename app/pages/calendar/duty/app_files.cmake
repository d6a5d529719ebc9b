# The duty roster page and the duty cards, with their sheets and dialogs.
ledra_add_screen_folder()
