set(  heliovel_tests_TESTS)
