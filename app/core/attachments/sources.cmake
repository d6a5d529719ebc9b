target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/attachment_collection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_draft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_pickers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heif_picture_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/whole_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/attachment_upload_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_files.cpp
)

# HEIF pictures are read through libheif by an image plugin built into the core: a static
# plugin (its metadata compiled as such), so that file alone is built apart from the batches
# and the precompiled header, which were made without QT_STATICPLUGIN. (The tests make HEIF
# files with the same library.)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LEDRA_HEIF REQUIRED IMPORTED_TARGET GLOBAL libheif)
target_link_libraries(core PRIVATE PkgConfig::LEDRA_HEIF)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/heif_picture_reader.cpp PROPERTIES
  COMPILE_DEFINITIONS QT_STATICPLUGIN SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
