# The share picker, the event card sheet and the share-in page.
ledra_add_screen_folder()
