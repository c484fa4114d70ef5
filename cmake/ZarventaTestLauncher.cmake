# Every CTest test runs through tests/support/own_home.sh, which gives it an empty home
# folder and XDG folders of its own, so that nothing a test does reaches the user's files.
# The test home_isolation checks that every test of the build is started so.
set(ZARVENTA_TEST_LAUNCHER "${PROJECT_SOURCE_DIR}/tests/support/own_home.sh")

# zarventa_add_test(NAME name COMMAND program [argument...]): add_test through the
# launcher. The program may be a target of this build, as with add_test.
function(zarventa_add_test)
    cmake_parse_arguments(ARG "" "NAME" "COMMAND" ${ARGN})
    list(POP_FRONT ARG_COMMAND program)
    if(TARGET ${program})
        set(program "$<TARGET_FILE:${program}>")
    endif()
    add_test(NAME ${ARG_NAME} COMMAND ${ZARVENTA_TEST_LAUNCHER} ${program} ${ARG_COMMAND})
endfunction()

# zarventa_launch_tests_of(target): the tests that gtest_discover_tests finds in a test
# program, and the program's listing of them, run through the launcher.
function(zarventa_launch_tests_of target)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${ZARVENTA_TEST_LAUNCHER})
endfunction()
