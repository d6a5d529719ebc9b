target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/desktop_task_menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quick_postpone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_timeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reminders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_batch_ops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_line_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_list_edits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_row_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_selection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timeline.cpp
)
