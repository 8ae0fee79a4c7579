# velantry_add_test(<name> SOURCES <files...> [UI] [XVFB])
# Builds a Qt Test executable linked to velantry_core (or velantry_ui with UI) and the test support
# library, and registers it with CTest under a fixed environment: offscreen platform, fixed locale and
# time zone, and a deadline on every test function and on the whole executable. The executable sets the
# same environment itself and finds its fixtures without CTest (tests/support/TestEnvironment.cpp).
# XVFB runs it on a real window system instead (X11 in a virtual frame buffer, through xvfb-run): for
# what the offscreen platform cannot do, such as a drag and drop between windows' boxes.
function(velantry_add_test name)
    cmake_parse_arguments(ARG "UI;XVFB" "TIMEOUT" "SOURCES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_UI)
        target_link_libraries(${name} PRIVATE velantry_ui velantry_test_support Qt6::Test)
    else()
        target_link_libraries(${name} PRIVATE velantry_core velantry_test_support Qt6::Test)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
    if(ARG_XVFB)
        add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
        set(platform xcb)
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(platform offscreen)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};LANG=en_US.UTF-8;TZ=America/New_York;QTEST_FUNCTION_TIMEOUT=60000")
endfunction()
