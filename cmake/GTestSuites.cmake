# One ctest test per few GoogleTest suites rather than per case. Under the sanitizers each process
# costs about a quarter of a second to start (most of it relocating the libraries) and to check
# for leaks at exit, more than most suites take: a test runs the next few suites of its program
# in one process, and its name lists them, so `ctest -R <suite>` still selects one. The suites
# are listed when ctest starts, from the built program, as gtest_discover_tests' PRE_TEST mode
# does: a new test shows up without running cmake again.

# Suites per test: fewer processes, against fewer tests to spread over the cores. The sanitized
# tests took 36% less CPU time in groups of 4 than one suite per process, and 6% less again in
# groups of 8, which a machine of two cores (CI's) hardly waits longer for.
set(GAME_SUITES_PER_TEST 8)

set(GAME_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# game_add_gtest_suites(<target> WORKING_DIRECTORY <dir> TIMEOUT <seconds>)
function(game_add_gtest_suites target)
    cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;TIMEOUT" "" ${ARGN})
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(GAME_SUITES_PROGRAM \"$<TARGET_FILE:${target}>\")
set(GAME_SUITES_TARGET \"${target}\")
set(GAME_SUITES_WORKING_DIRECTORY \"${ARG_WORKING_DIRECTORY}\")
set(GAME_SUITES_TIMEOUT \"${ARG_TIMEOUT}\")
include(\"${GAME_GTEST_SUITES_SCRIPT}\")
game_register_gtest_suites()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Runs inside ctest (script mode): lists the program's suites and adds a test for each group;
# the timeout given is each suite's.
macro(game_register_gtest_suites)
    if(NOT EXISTS "${GAME_SUITES_PROGRAM}")
        # Not built: one failing test says so instead of a silently shorter run.
        add_test("${GAME_SUITES_TARGET}_NOT_BUILT" "${GAME_SUITES_TARGET}_NOT_BUILT")
    else()
        execute_process(COMMAND "${GAME_SUITES_PROGRAM}" --gtest_list_tests
            WORKING_DIRECTORY "${GAME_SUITES_WORKING_DIRECTORY}"
            OUTPUT_VARIABLE game_suites_listing ERROR_VARIABLE game_suites_error
            RESULT_VARIABLE game_suites_result TIMEOUT 120)
        if(NOT game_suites_result EQUAL 0)
            message(FATAL_ERROR "${GAME_SUITES_PROGRAM} --gtest_list_tests failed "
                "(${game_suites_result}):\n${game_suites_error}")
        endif()
        string(REPLACE "\n" ";" game_suites_lines "${game_suites_listing}")
        set(game_suites_group "")
        foreach(game_suites_line IN LISTS game_suites_lines)
            # Suite lines start in the first column and end in a dot (a comment may follow).
            if(game_suites_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
                set(game_suite "${CMAKE_MATCH_1}")
                if(NOT game_suite MATCHES "^DISABLED_")
                    list(APPEND game_suites_group "${game_suite}")
                    list(LENGTH game_suites_group game_suites_count)
                    if(game_suites_count EQUAL GAME_SUITES_PER_TEST)
                        game_add_gtest_suite_group()
                    endif()
                endif()
            endif()
        endforeach()
        game_add_gtest_suite_group()
    endif()
endmacro()

# Adds a test for the suites in game_suites_group, then empties it.
macro(game_add_gtest_suite_group)
    if(game_suites_group)
        string(JOIN "+" game_suite_test ${game_suites_group})
        # Programs may share a suite name; ctest's names must stay apart.
        if(DEFINED GAME_SUITE_SEEN_${game_suite_test})
            set(game_suite_test "${game_suite_test}@${GAME_SUITES_TARGET}")
        endif()
        set(GAME_SUITE_SEEN_${game_suite_test} TRUE)
        list(TRANSFORM game_suites_group APPEND ".*" OUTPUT_VARIABLE game_suites_filter)
        string(JOIN ":" game_suites_filter ${game_suites_filter})
        add_test("${game_suite_test}" "${GAME_SUITES_PROGRAM}" "--gtest_filter=${game_suites_filter}")
        list(LENGTH game_suites_group game_suites_count)
        math(EXPR game_suites_timeout "${GAME_SUITES_TIMEOUT} * ${game_suites_count}")
        set_tests_properties("${game_suite_test}" PROPERTIES
            WORKING_DIRECTORY "${GAME_SUITES_WORKING_DIRECTORY}" TIMEOUT ${game_suites_timeout})
        set(game_suites_group "")
    endif()
endmacro()
