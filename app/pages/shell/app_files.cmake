# The frame every screen lives in: start-up, the root and its sign-in gate, the home shell with its tabs, the login page.
ledra_add_screen_folder()
