# Files from outside the window: dropped or pasted files, the refused files, the share-in banner.
ledra_add_screen_folder()
