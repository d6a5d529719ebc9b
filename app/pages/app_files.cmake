list(APPEND LEDRA_APP_SOURCES
  pages/home_shell_state.h
  pages/home_shell_state.cpp
  pages/page_providers.h
  pages/page_providers.cpp
  pages/task_list_view_state.h
  pages/task_list_view_state.cpp
  pages/tasks_page_state.h
  pages/tasks_page_state.cpp
  pages/widgets/home_today_bar_state.h
  pages/widgets/home_today_bar_state.cpp
  pages/widgets/quick_postpone_state.h
  pages/widgets/quick_postpone_state.cpp
  pages/widgets/task_search_state.h
  pages/widgets/task_search_state.cpp
)
list(APPEND LEDRA_APP_QML
  pages/HomeShell.qml
  pages/RootScene.qml
  pages/TasksPage.qml
  pages/widgets/TaskFilterChipsBar.qml
  pages/widgets/TaskFilterPanel.qml
  pages/widgets/TasksRoundButton.qml
  pages/widgets/DeleteTasksDialog.qml
  pages/widgets/GlobalSearchSheet.qml
  pages/widgets/HomeTabCell.qml
  pages/widgets/HomeTodayBar.qml
  pages/widgets/QuickPostponeSheet.qml
  pages/widgets/SearchResultRow.qml
  pages/widgets/SearchSectionLabel.qml
  pages/widgets/SheetFrame.qml
  pages/widgets/TaskSelectionBar.qml
)
list(APPEND LEDRA_APP_QML_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/widgets)
