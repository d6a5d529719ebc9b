# The work-record screens: the module schemas, the record lists and the record sheets.
ledra_add_screen_folder()
