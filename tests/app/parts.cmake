# Tests of the commands, authentication, start-up and shutdown, manual viewer and credits.
ktf_add_qtest(app_auth_test auth_test.cpp)
ktf_add_qtest(app_rules_test rules_test.cpp)
ktf_add_qtest(app_manual_test manual_test.cpp)
