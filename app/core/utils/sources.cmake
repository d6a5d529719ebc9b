target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/iso_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/date_utils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hidden_characters.cpp
)
