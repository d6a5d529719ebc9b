list(APPEND LEDRA_APP_SOURCES
  platform/media_module.h
  platform/media_module.cpp
  platform/desktop_launch_inbox.h
  platform/desktop_launch_inbox.cpp
  platform/desktop_handlers.h
  platform/desktop_handlers.cpp
  platform/qt_file_dialogs.h
  platform/qt_file_dialogs.cpp
  platform/qt_share_sheet.h
  platform/qt_share_sheet.cpp
  platform/shared_font_files.h
  platform/shared_font_files.cpp
  platform/title_bar_theme.h
  platform/title_bar_theme.cpp
  platform/unavailable_share_sheet.h
  platform/unavailable_share_sheet.cpp
)
