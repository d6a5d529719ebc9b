# The category and department sheets and the category rules.
ledra_add_screen_folder()
