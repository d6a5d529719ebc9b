# The general group page: the duty and accent rows, the agent keys.
ledra_add_screen_folder()
