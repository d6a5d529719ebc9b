# The sign-in and registration page, the profile tab and the account dialogs.
ledra_add_screen_folder()
