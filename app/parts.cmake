# Commands, authentication, start-up and shutdown, manual viewer and credits of the application.
target_sources(keytwine_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/commands/progress_bars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands/job_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands/job_failure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands/job_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands/cipher_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auth/auth_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auth/auth_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auth/authentication_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auth/startup_auth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/credits/click_sequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/credits/hidden_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/credits/credit_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/credits/title_drag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/credits/credits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manual/manual_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lifecycle/font_setting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lifecycle/taskbar_proxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lifecycle/application.cpp
)
target_include_directories(keytwine_core PUBLIC ${PROJECT_SOURCE_DIR}/engine/include)
