# The due reminder card and the Monday dialog of the week's tasks, over the home shell.
ledra_add_screen_folder()
