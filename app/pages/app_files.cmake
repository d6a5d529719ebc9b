# Every page and its state class, and the page widgets in widgets/.
file(GLOB pages_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/*.h ${CMAKE_CURRENT_LIST_DIR}/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/widgets/*.h ${CMAKE_CURRENT_LIST_DIR}/widgets/*.cpp)
file(GLOB pages_qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR}/..
  ${CMAKE_CURRENT_LIST_DIR}/*.qml ${CMAKE_CURRENT_LIST_DIR}/widgets/*.qml)
list(APPEND LEDRA_APP_SOURCES ${pages_sources})
list(APPEND LEDRA_APP_QML ${pages_qml})
list(APPEND LEDRA_APP_QML_TYPE_DIRS ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/widgets)
