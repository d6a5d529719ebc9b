target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/enums.cpp
  ${CMAKE_CURRENT_LIST_DIR}/running_in_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/checklist_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/partner_unit.cpp
)
