# The row model the calendar screens share; the screens are in board/, duty/ and stats/.
ledra_add_screen_folder()
