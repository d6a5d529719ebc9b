target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/activity_stats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/domain_stats.cpp
)
