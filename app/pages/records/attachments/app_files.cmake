# A record's files: the attachments card, the staged site photos, the voice recording and its player.
ledra_add_screen_folder()
