# Fails when C++ of a folder of screens looks an object up in a tree or by a name: a child
# sought with findChild or findChildren (by type or by name), an objectName() read, a dynamic
# property read through a pointer. The state that screens share comes to them typed (the
# container's pageStates(), a property, an argument), so that a rename fails to build instead
# of failing at run time. Qt's own insides, which only a name reaches, are reached from the
# platform layer. Comments are not read.
#   cmake -DPAGES_DIR=<app/pages> -P check_page_state_lookups.cmake
file(GLOB_RECURSE sources RELATIVE ${PAGES_DIR} ${PAGES_DIR}/*.h ${PAGES_DIR}/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "No C++ files under ${PAGES_DIR}")
endif()

set(faults "")
foreach(source ${sources})
  # One list item per line: the characters that a list treats as its own are set aside first.
  file(READ ${PAGES_DIR}/${source} text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*" "" code "${line}")
    if(code MATCHES "findChild(ren)?[ \t]*[<(]" OR code MATCHES "[.>][ \t]*objectName[ \t]*\\([ \t]*\\)"
       OR code MATCHES "->[ \t]*property[ \t]*\\(")
      string(STRIP "${line}" shown)
      string(REPLACE "<semicolon>" ";" shown "${shown}")
      string(REPLACE "<open>" "[" shown "${shown}")
      string(REPLACE "<close>" "]" shown "${shown}")
      string(APPEND faults "app/pages/${source}:${number}: ${shown}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Screens look objects up in a tree or by a name; hand the state over typed:\n${faults}")
endif()
message(STATUS "No screen looks another's state up in a tree or by a name")
