# The account and security group page, its dialogs and the sign-out pill.
ledra_add_screen_folder()
