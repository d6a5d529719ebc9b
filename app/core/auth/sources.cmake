target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/auth_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auth_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auth_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auth_user.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_prefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/seed_row_ids.cpp
)
