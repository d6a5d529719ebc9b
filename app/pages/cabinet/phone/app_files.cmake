# The phone's cabinet screens: the records tab's cabinet view, the cabinet page with its flat file list, their rows, sheets and due dates.
ledra_add_screen_folder()
