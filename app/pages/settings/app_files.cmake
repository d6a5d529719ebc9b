# The settings hub and its group pages, backups and updates.
ledra_add_screen_folder()
