# The statistics screen, also the desktop shell's statistics section.
ledra_add_screen_folder()
