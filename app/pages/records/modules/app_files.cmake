# The work modules' records: the record list, the detail page and sheet, the edit sheet.
ledra_add_screen_folder()
