# The desktop shell's frame: the side navigation, the column dividers and the detail pane.
ledra_add_screen_folder()
