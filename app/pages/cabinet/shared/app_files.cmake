# What the phone and desktop cabinet screens share: the collect sheet, the tags dialog and the view state value.
ledra_add_screen_folder()
