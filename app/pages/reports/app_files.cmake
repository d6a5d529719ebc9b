# The weekly report and statistics screens, with the Word export and the polish flow.
ledra_add_screen_folder()
