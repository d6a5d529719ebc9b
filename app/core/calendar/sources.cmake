target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/calendar_entries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calendar_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/day_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/duty_roster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/duty_roster_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/duty_roster_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/duty_rotation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/holiday_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/holidays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lunar_calendar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lunar_tables.cpp
)
