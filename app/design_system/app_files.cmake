list(APPEND LEDRA_APP_SOURCES
  design_system/app_toast.h
  design_system/app_toast.cpp
  design_system/calendar_picker_model.h
  design_system/calendar_picker_model.cpp
  design_system/gradient_paint.h
  design_system/gradient_paint.cpp
  design_system/module_singleton.h
  design_system/module_singleton.cpp
  design_system/page_backdrop.h
  design_system/qml_types.h
  design_system/shadow_paint.h
  design_system/shadow_paint.cpp
  design_system/theme.h
  design_system/theme.cpp
)
list(APPEND LEDRA_APP_QML
  design_system/AppConfirmDialog.qml
  design_system/AppIcon.qml
  design_system/CalendarCardPicker.qml
  design_system/ChoiceChip.qml
  design_system/FormTextField.qml
  design_system/LogoutConfirmDialog.qml
  design_system/PickerCardRow.qml
  design_system/PickerMonthGrid.qml
  design_system/PressButton.qml
  design_system/UnsavedFormGuard.qml
  design_system/AppPageBackground.qml
  design_system/AppToastCard.qml
  design_system/AppToastHost.qml
  design_system/BrandMark.qml
  design_system/GlassContainer.qml
  design_system/SoftShadow.qml
)
list(APPEND LEDRA_APP_QML_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR})
