target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_updater.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download_site.cpp
  ${CMAKE_CURRENT_LIST_DIR}/installer_space.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_manifest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/predownload_state.h
)
# The version of this build, from the project; only this file reads it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/package_info.cpp PROPERTIES
  COMPILE_DEFINITIONS "LEDRA_VERSION=${PROJECT_VERSION};LEDRA_BUILD_NUMBER=${LEDRA_BUILD_NUMBER}"
  SKIP_UNITY_BUILD_INCLUSION ON)
