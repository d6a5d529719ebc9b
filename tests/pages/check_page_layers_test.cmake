# Runs check_page_layers.cmake over a small tree of screens (layer_check_fixture) whose ways
# across the folders are known, and fails unless the check names each fault and nothing else:
# a comment or a string naming a type, an opener, the folder's own types, the shell's
# composing and a listed lent section are no faults.
#   cmake -DCHECK=<check_page_layers.cmake> -DFIXTURE=<layer_check_fixture/app> -P check_page_layers_test.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DPAGES_DIR=${FIXTURE}/pages -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
# The message wraps its long lines.
string(REGEX REPLACE "[ \t\n]+" " " report "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with faults:\n${out}${err}")
endif()
set(faults
  "app/pages/records/records_probe_state.h (records) includes \"pages/cabinet/phone/cabinet_view_state.h\""
  "app/pages/records/RecordsProbe.qml (records) uses the QML type FmMenus (cabinet)"
  "app/pages/records/RecordsProbe.qml (records) uses the QML type TasksPage (tasks)"
  "app/design_system/ProbeCard.qml (design_system) uses the QML type CabinetView (cabinet)")
foreach(fault ${faults})
  string(FIND "${report}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The check did not report: ${fault}\nIt said:\n${out}${err}")
  endif()
  string(REPLACE "${fault}" "" report "${report}")
endforeach()
string(REGEX MATCH "[^ ]+ \\([a-z_]+\\) (uses the QML type|includes) [^ ]+" extra "${report}")
if(extra)
  message(FATAL_ERROR "The check reported what is no fault: ${extra}\nIt said:\n${out}${err}")
endif()
message(STATUS "The check names every fault of the fixture and nothing else")
