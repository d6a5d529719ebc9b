# What the phone and desktop cabinet screens share: the collect sheet and the tags dialog.
ledra_add_screen_folder()
