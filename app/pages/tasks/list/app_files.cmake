# The task tab's list page: header, filters, the selection bar, the postpone and delete dialogs.
ledra_add_screen_folder()
