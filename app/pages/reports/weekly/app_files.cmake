# The weekly report: its page and view, the input stage, the draft editor and the template dialog.
ledra_add_screen_folder()
