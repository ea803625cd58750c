add_test([=[NumberTextSmoke.SignPositionAndDigits]=]  /work/main/build/tests/heliovel_tests [==[--gtest_filter=NumberTextSmoke.SignPositionAndDigits]==] --gtest_also_run_disabled_tests)
set_tests_properties([=[NumberTextSmoke.SignPositionAndDigits]=]  PROPERTIES WORKING_DIRECTORY /work/main/build/tests SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==])
set(  heliovel_tests_TESTS NumberTextSmoke.SignPositionAndDigits)
