# What the report screens share: ReportScreens with its services, the modal layer and the pill
# button. The screens are in weekly/, polish/, doc_tools/ and knowledge/.
ledra_add_screen_folder()
