# The attachment preview page, the attachment rows and tiles, tags and zoom dialogs, the collect sheet.
ledra_add_screen_folder()
