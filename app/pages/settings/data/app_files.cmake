# The data management group page: the sync status sheet, the bulk cleanup, the package space.
ledra_add_screen_folder()
