target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/task_field_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_fields_cache.cpp
)
