# Tests of the commands, authentication, start-up and shutdown, manual viewer and credits.
ktf_add_qtest(app_auth_test auth_test.cpp)
ktf_add_qtest(app_rules_test rules_test.cpp)
ktf_add_qtest(app_manual_test manual_test.cpp)
ktf_add_qtest(app_commands_test commands_test.cpp window_fixture.cpp)
ktf_add_qtest(app_credits_test credits_test.cpp)
ktf_add_qtest(app_lifecycle_test lifecycle_test.cpp window_fixture.cpp stores_fixture.cpp)
add_executable(app_auth_exit_probe auth_exit_probe.cpp stores_fixture.cpp)
target_link_libraries(app_auth_exit_probe PRIVATE keytwine_core Qt6::Test)
ktf_set_warnings(app_auth_exit_probe)
ktf_add_qtest(app_auth_exit_test auth_exit_test.cpp stores_fixture.cpp)
add_dependencies(app_auth_exit_test app_auth_exit_probe)
# The installed application on a real (virtual) display, driven through its window with xdotool.
add_test(NAME app_installed_display_test
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/installed_display_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(app_installed_display_test PROPERTIES LABELS "app;display" TIMEOUT 180)
