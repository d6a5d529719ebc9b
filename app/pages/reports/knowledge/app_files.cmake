# The knowledge page: the gathered files and, beside them, the document templates' tab.
ledra_add_screen_folder()
