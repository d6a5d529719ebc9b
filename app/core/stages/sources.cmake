target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/task_stage_edits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_stage_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_stage_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_stages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/task_stages_cache.cpp
)
