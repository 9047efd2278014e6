# Tests of the commands, authentication, start-up and shutdown, manual viewer and credits.
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

# ktf_add_app_qtest(name sources... [LABELS labels...]): one QTest executable under the offscreen platform,
# with its own temporary configuration and data folders.
function(ktf_add_app_qtest name)
  cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE keytwine_core Qt6::Test)
  ktf_set_warnings(${name})
  add_dependencies(${name} ktfengine)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "app;${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.data;LANG=C.UTF-8;LANGUAGE=en"
    TIMEOUT 120)
endfunction()

ktf_add_app_qtest(app_auth_test auth_test.cpp)
ktf_add_app_qtest(app_rules_test rules_test.cpp)
ktf_add_app_qtest(app_manual_test manual_test.cpp)
