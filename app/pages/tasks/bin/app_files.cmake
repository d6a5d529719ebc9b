# The recycle bin and the preview of a deleted task.
ledra_add_screen_folder()
