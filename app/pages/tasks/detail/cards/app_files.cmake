# The cards of the task detail's section stack: summary, fields, checklist, evidence, partners.
ledra_add_screen_folder()
