# The task edit sheet with its field editors and the repeat sheet; TaskSheets opens the task sheets.
ledra_add_screen_folder()
