# The AI polish of the weekly draft and the chat-completion settings it leads to.
ledra_add_screen_folder()
