target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/attachment_remote_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_upload_progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_uploader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_bytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upload_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_settings_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_ws_channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_record_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deleted_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/array_merge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_meta_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_documents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/seed_rows.cpp
)
