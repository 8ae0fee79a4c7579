# velantry_add_test(<name> SOURCES <files...> [UI] [XVFB] [TIMEOUT <s>] [FUNCTION_TIMEOUT <s>])
# Builds a Qt Test executable linked to velantry_core (or velantry_ui with UI) and the test support
# library, and registers it with CTest under a fixed environment: offscreen platform, fixed locale and
# time zone, and a deadline on the whole executable (TIMEOUT, 300 s unless given) and on every test
# function (FUNCTION_TIMEOUT, 30 s less than TIMEOUT unless given). Qt 6.4's limit on a function is not
# one per function: it covers all data rows of a function together, and it usually runs on over the
# following functions too (its watchdog thread keeps the first deadline unless it runs in the moment
# between two functions, which on a busy machine it seldom does). So it must fit the whole run, and
# CTest's, which ends the test without naming the function, must be longer. The executable sets the same
# environment itself and finds its fixtures without CTest (tests/support/TestEnvironment.cpp).
# XVFB runs it on a real window system instead: X11 in a virtual frame buffer, an Xvfb server that the
# test starts for itself and that ends with it (tests/support/TestEnvironment.cpp), for what the offscreen
# platform cannot do, such as a drag and drop between windows' boxes.
function(velantry_add_test name)
    cmake_parse_arguments(ARG "UI;XVFB" "TIMEOUT;FUNCTION_TIMEOUT" "SOURCES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_UI)
        target_link_libraries(${name} PRIVATE velantry_ui velantry_test_support Qt6::Test)
    else()
        target_link_libraries(${name} PRIVATE velantry_core velantry_test_support Qt6::Test)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
    add_test(NAME ${name} COMMAND ${name})
    if(ARG_XVFB)
        set(platform_environment QT_QPA_PLATFORM=xcb VELANTRY_TEST_XVFB=1)
    else()
        set(platform_environment QT_QPA_PLATFORM=offscreen)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(NOT ARG_FUNCTION_TIMEOUT)
        math(EXPR ARG_FUNCTION_TIMEOUT "${ARG_TIMEOUT} - 30")
    endif()
    if(NOT ARG_TIMEOUT GREATER ARG_FUNCTION_TIMEOUT)
        message(FATAL_ERROR "${name}: TIMEOUT ${ARG_TIMEOUT} must be longer than FUNCTION_TIMEOUT ${ARG_FUNCTION_TIMEOUT}")
    endif()
    target_compile_definitions(${name} PRIVATE VELANTRY_TEST_FUNCTION_TIMEOUT=${ARG_FUNCTION_TIMEOUT})
    math(EXPR function_milliseconds "${ARG_FUNCTION_TIMEOUT} * 1000")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "${platform_environment};LANG=en_US.UTF-8;TZ=America/New_York;QTEST_FUNCTION_TIMEOUT=${function_milliseconds}")
endfunction()
