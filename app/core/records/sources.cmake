target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/module_detail.cpp
)
