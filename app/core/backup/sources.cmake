target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/backup_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_archive_zip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_archive_pack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_archive_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_archive_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_archive_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_document_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_import.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_analysis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backup_service.cpp
)
