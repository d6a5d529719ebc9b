target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/channel_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_open_picker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keychain_credential_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_channels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preference_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_source.cpp
)
