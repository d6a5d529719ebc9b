list(APPEND LEDRA_APP_SOURCES
  platform/qt_camera_picker.h
  platform/qt_camera_picker.cpp
  platform/desktop_handlers.h
  platform/desktop_handlers.cpp
  platform/qt_file_dialogs.h
  platform/qt_file_dialogs.cpp
  platform/qt_share_sheet.h
  platform/qt_share_sheet.cpp
  platform/title_bar_theme.h
  platform/title_bar_theme.cpp
  platform/unavailable_share_sheet.h
  platform/unavailable_share_sheet.cpp
)
