target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/module_detail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module_schema.cpp
)
