# The records tab: the record categories' timeline, its top and the category sheet.
ledra_add_screen_folder()
