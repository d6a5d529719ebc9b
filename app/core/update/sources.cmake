target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_updater.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download_site.cpp
  ${CMAKE_CURRENT_LIST_DIR}/installer_space.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_manifest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/predownload_state.h
)
