target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/calendar_entries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calendar_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/day_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doc_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/duty_roster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/duty_rotation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/holiday_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/holidays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lunar_calendar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lunar_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notify_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repeat_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/template_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/work_categories.cpp
)
