list(APPEND LEDRA_APP_SOURCES
  platform/qt_camera_picker.h
  platform/qt_camera_picker.cpp
  platform/qt_audio_player.h
  platform/qt_audio_player.cpp
  platform/desktop_launch_inbox.h
  platform/desktop_launch_inbox.cpp
  platform/qt_file_dialogs.h
  platform/qt_file_dialogs.cpp
  platform/qt_recorder.h
  platform/qt_recorder.cpp
  platform/qt_share_sheet.h
  platform/qt_share_sheet.cpp
  platform/unavailable_share_sheet.h
  platform/unavailable_share_sheet.cpp
)
