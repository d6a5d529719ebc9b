# Fails when a file of app/pages includes from another folder of screens. A folder of screens
# includes the layers below it (core, platform, design_system, providers, app_export.h), its
# own folder at any depth and the shell; the shell includes no other folder of screens. Each
# include names its folder: a bare file name would reach a folder through the include path of
# the QML type registration. The providers, the design system and the platform layer include
# no folder of screens.
#
# The QML side keeps the same folders apart by type name, since every QML file of the Ledra
# module sees every type: a page's QML uses the design system's types, those of its own folder
# of screens at any depth and no other folder's, whether it names the type or a file path of it
# ("../cabinet/phone/CabinetView.qml"). The shell composes the screens of every folder (the
# home's tabs, the desktop's sections). The design system's QML uses no screen at all.
#   cmake -DPAGES_DIR=<app/pages> -P check_page_layers.cmake
cmake_policy(SET CMP0057 NEW)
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

# Another folder's openers are its front door, as the navigator is for its pages: the
# singletons named *Sheets or *Screens (TaskSheets, RecordSheets, ReportScreens, ...) open that
# folder's sheets from any page. A folder may also lend a whole section to a page of another,
# when the section's state is the lending folder's own; each such use is listed here with the
# page's folder, so that a new one is a decision and not an accident.
set(lent_sections
  # The records tab shows the cabinet as one of its modes.
  CabinetView:records
  # The phone's profile tab carries the backup rows.
  BackupSection:account
  # The desktop settings start with the signed-in user's card.
  ProfileUserCard:settings
  # The general settings hold the task category rules and the AI connection.
  CategoryRulesSection:settings
  LlmConfigSection:settings
  # The task list's header shows the duty roster's bar.
  DutyFoldBar:tasks
  # The task edit sheet's outdoor section shows the photos staged for a record.
  OutdoorStagedPhotoStrip:tasks
)

# Each type of app/pages with the folder of screens it belongs to: the QML files by file name,
# the C++ classes by the name they are registered under.
file(GLOB_RECURSE page_qml RELATIVE ${PAGES_DIR} ${PAGES_DIR}/*.qml)
foreach(file ${page_qml})
  get_filename_component(type ${file} NAME_WE)
  string(REGEX REPLACE "/.*" "" folder ${file})
  set(type_folder_${type} ${folder})
endforeach()
file(GLOB_RECURSE page_headers RELATIVE ${PAGES_DIR} ${PAGES_DIR}/*.h)
foreach(header ${page_headers})
  string(REGEX REPLACE "/.*" "" folder ${header})
  file(READ ${PAGES_DIR}/${header} text)
  string(REGEX MATCHALL "QML_NAMED_ELEMENT\\([A-Za-z0-9_]+\\)" named "${text}")
  string(REGEX MATCHALL "class[ \t]+[A-Za-z0-9_]+[ \t]*[A-Za-z0-9_]*[^;{]*{[^};]*QML_ELEMENT" classes "${text}")
  foreach(match ${named})
    string(REGEX REPLACE "QML_NAMED_ELEMENT\\(([A-Za-z0-9_]+)\\)" "\\1" type "${match}")
    set(type_folder_${type} ${folder})
  endforeach()
  foreach(match ${classes})
    string(REGEX REPLACE "^class[ \t]+(LEDRA_APP_EXPORT[ \t]+)?([A-Za-z0-9_]+).*" "\\2" type "${match}")
    set(type_folder_${type} ${folder})
  endforeach()
endforeach()

# The folder-crossing types that one file uses: the capitalised names of its code (comments and
# strings left out) and the .qml file names in its strings.
function(foreign_qml_types path folder out)
  file(READ ${path} text)
  # A URL's "//" starts no comment.
  string(REPLACE "://" ":" text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
  string(REGEX MATCHALL "[A-Za-z0-9_]+\\.qml[\"']" files "${text}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
  string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)*'" "''" text "${text}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" names "${text}")
  list(FILTER names INCLUDE REGEX "^[A-Z]")
  string(REGEX REPLACE "\\.qml[\"']" "" files "${files}")
  set(names ${names} ${files})
  list(REMOVE_DUPLICATES names)
  set(found "")
  foreach(type ${names})
    if(NOT DEFINED type_folder_${type} OR type_folder_${type} STREQUAL folder)
      continue()
    endif()
    if(folder STREQUAL "shell" OR type MATCHES "(Sheets|Screens)$" OR "${type}:${folder}" IN_LIST lent_sections)
      continue()
    endif()
    list(APPEND found "${type} (${type_folder_${type}})")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE page_files RELATIVE ${PAGES_DIR} ${PAGES_DIR}/*.qml ${PAGES_DIR}/*.js ${PAGES_DIR}/*.cpp)
foreach(file ${page_files})
  string(REGEX REPLACE "/.*" "" folder ${file})
  foreign_qml_types(${PAGES_DIR}/${file} ${folder} found)
  foreach(type ${found})
    string(APPEND faults "app/pages/${file} (${folder}) uses the QML type ${type}\n")
  endforeach()
endforeach()
file(GLOB design_qml ${PAGES_DIR}/../design_system/*.qml)
foreach(file ${design_qml})
  # No folder of screens is the design system's own, and none is lent to it.
  foreign_qml_types(${file} design_system found)
  get_filename_component(name ${file} NAME)
  foreach(type ${found})
    string(APPEND faults "app/design_system/${name} (design_system) uses the QML type ${type}\n")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes and QML types against the direction of the screen folders:\n${faults}")
endif()
message(STATUS "Every include and QML type of app/pages comes from its own folder, the shell or a layer below")
