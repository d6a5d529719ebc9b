# The task detail page and desktop pane body: header, action bar, stages and the section stack.
ledra_add_screen_folder()
