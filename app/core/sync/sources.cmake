target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sync_keys.cpp
)
