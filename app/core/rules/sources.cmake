target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/doc_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notify_templates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repeat_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/template_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/work_categories.cpp
)
