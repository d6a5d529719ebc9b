target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sql_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_schema.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sql_connection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common_columns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/row_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/typed_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tasks_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_logs_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_settings_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachments_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_items_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deleted_records_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folders_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cabinet_tags_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schema.cpp
)
