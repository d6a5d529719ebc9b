# The task tab and the task sheets: the list page, editing, postponing, searching, selecting, categories and their rules.
ledra_add_screen_folder()
