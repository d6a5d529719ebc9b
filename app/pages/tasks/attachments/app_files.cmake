# The attachment preview page, the attachment tiles and the zoom dialog.
ledra_add_screen_folder()
