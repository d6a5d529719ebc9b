# The calendar screens: the board with its day, week, month and year views, and the duty roster.
ledra_add_screen_folder()
