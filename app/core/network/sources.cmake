target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/agent_key_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/answer_size_guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/agent_key_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auth_event_bus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/llm_chat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/llm_config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/llm_config_notifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/llm_protocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/request_watchdog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_response.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_store.cpp
)
