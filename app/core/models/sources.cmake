target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/enums.cpp
  ${CMAKE_CURRENT_LIST_DIR}/running_in_test.cpp
)
