# The phone's home shell with its tabs, and the guest's first-run guide over it.
ledra_add_screen_folder()
