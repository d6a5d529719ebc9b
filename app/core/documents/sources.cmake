target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/capped_inflate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doc_task_extract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doc_task_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doc_text_extract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doc_text_meter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_text.cpp
)
