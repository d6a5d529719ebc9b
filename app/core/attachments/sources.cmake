target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/attachment_collection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_draft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_pickers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/whole_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_upload_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_files.cpp
)
