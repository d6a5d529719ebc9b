target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/category_colors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/category_rule_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classification_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_categories.cpp
)
