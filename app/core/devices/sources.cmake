target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_shortcuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/external_attachment_importer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/external_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_in_channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_in_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_in_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_in_store.cpp
)
