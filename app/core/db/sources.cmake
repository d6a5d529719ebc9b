target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sql_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_schema.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sql_connection.cpp
)
