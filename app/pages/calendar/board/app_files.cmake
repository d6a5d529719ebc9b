# The calendar board: the day, week, month and year views, the drill panel and the quick entry.
ledra_add_screen_folder()
