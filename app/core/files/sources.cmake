target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/avatar_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cabinet_due.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cabinet_file_delete.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cabinet_file_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cabinet_folders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cabinet_order.cpp
  ${CMAKE_CURRENT_LIST_DIR}/external_file_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_as.cpp
)
