# Fails when a file of app/pages includes from another folder of screens. A folder of screens
# includes the layers below it (core, platform, design_system, providers, app_export.h), its
# own folder at any depth and the shell; the shell includes no other folder of screens. Each
# include names its folder: a bare file name would reach a folder through the include path of
# the QML type registration. The providers, the design system and the platform layer include
# no folder of screens.
#   cmake -DPAGES_DIR=<app/pages> -P check_page_layers.cmake
file(GLOB_RECURSE sources RELATIVE ${PAGES_DIR} ${PAGES_DIR}/*.h ${PAGES_DIR}/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "No C++ files under ${PAGES_DIR}")
endif()

set(faults "")
foreach(source ${sources})
  if(NOT source MATCHES "/")
    string(APPEND faults "app/pages/${source} belongs to no folder of screens\n")
    continue()
  endif()
  string(REGEX REPLACE "/.*" "" folder ${source})
  file(STRINGS ${PAGES_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" used "${line}")
    if(used MATCHES "^(core|platform|design_system|providers)/" OR used STREQUAL "app_export.h"
       OR used MATCHES "^[a-z_]+\\.moc$" OR used MATCHES "^pages/(${folder}|shell)/")
      continue()
    endif()
    string(APPEND faults "app/pages/${source} (${folder}) includes \"${used}\"\n")
  endforeach()
endforeach()
# The layers below the screens include none of them.
foreach(layer providers design_system platform)
  file(GLOB_RECURSE sources RELATIVE ${PAGES_DIR}/.. ${PAGES_DIR}/../${layer}/*.h ${PAGES_DIR}/../${layer}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${PAGES_DIR}/../${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"pages/")
    foreach(line ${includes})
      string(APPEND faults "app/${source} (${layer}) includes a folder of screens: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the direction of the screen folders:\n${faults}")
endif()
message(STATUS "Every include of app/pages goes to its own folder, the shell or a layer below")
