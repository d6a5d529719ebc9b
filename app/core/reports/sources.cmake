target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/docx_package.cpp
  ${CMAKE_CURRENT_LIST_DIR}/docx_save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/docx_xml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enum_choice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gov_block.cpp
  ${CMAKE_CURRENT_LIST_DIR}/polish_blocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statistics_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trend_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weekly_doc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weekly_labels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weekly_material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weekly_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/weekly_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_export.cpp
)
