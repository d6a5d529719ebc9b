# The desktop shell's middle column: the task list with its search, filters and selection.
ledra_add_screen_folder()
