# The document tools: tasks from a document, the document templates and the notify templates.
ledra_add_screen_folder()
