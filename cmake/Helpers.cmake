# SPDX-License-Identifier: GPL-3.0-or-later
# Every test program runs through this script, in C.UTF-8 or in the locale that the environment
# variable TEST_LOCALE names when ctest runs (make test runs the suite in both C.UTF-8 and de_DE.UTF-8).
set(TEST_LOCALE_RUNNER ${PROJECT_SOURCE_DIR}/tests/support/in_test_locale.sh)

# add_gtest(NAME SOURCES... LIBS ...): one GoogleTest program registered with CTest.
function(add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/environment_locale.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    # The test discovery runs each test through the target's emulator: here the locale runner.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${TEST_LOCALE_RUNNER})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# add_subdirectories(DIRS...): adds each folder; a listed folder without its own CMakeLists.txt
# stops the configuration, so a renamed or deleted folder cannot drop its targets silently.
# Folders built only on request (the fuzz targets) are added by their caller under their option.
macro(add_subdirectories)
    foreach(dir ${ARGN})
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} has no CMakeLists.txt")
        endif()
        add_subdirectory(${dir})
    endforeach()
endmacro()

# add_qt_test(NAME SOURCES... LIBS ...): one QtTest window program registered with CTest on the
# offscreen platform (label `window`), in the locale of the test run so number and date formats do not follow the machine.
function(add_qt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${TEST_LOCALE_RUNNER} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS window)
endfunction()
