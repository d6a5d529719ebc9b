# The start-up and the root scene: the boot splash and its steps, the root with its sign-in gate.
ledra_add_screen_folder()
