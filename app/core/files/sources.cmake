target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/avatar_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cabinet_due.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_as.cpp
)
