# GoogleTest is built from Debian's source package for each toolchain, so the native,
# sanitizer and Windows builds each get a library compiled the way they are.
set(QB_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
if(NOT EXISTS "${QB_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest source not found at ${QB_GOOGLETEST_SOURCE}; run tools/setup")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory("${QB_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/_googletest" EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

# The tests' own code is compiled for a short build, not for speed: the code they test runs
# from the libraries, which keep the build's flags, and the compiler spends most of a test
# build optimising GoogleTest's expanded macros. Line tables stay, for stack traces.
set(QB_TEST_CODE_OPTIONS -O0)
# How many of a test program's files are compiled as one (0: all).
set(QB_TEST_BATCH_SIZE 8 CACHE STRING "Test files compiled together as one unit")
if(CMAKE_BUILD_TYPE MATCHES "^(Debug|RelWithDebInfo)$")
    list(APPEND QB_TEST_CODE_OPTIONS -g1)
endif()

# qb_add_gtest(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>]
#              [ENVIRONMENT <NAME=value...>] [SCREEN] [WINDOWS_TEST_FILTER <filter>]
#              [COST <seconds>])
# One GoogleTest program; its tests are listed by running it just before the test run
# (under Wine for the Windows build). SCREEN: its tests show windows or send input on the one
# screen, so they run one at a time with every other test that does (the lock "screen"); the
# rest may run in parallel. WINDOWS_TEST_FILTER: under Wine only the tests that it matches
# (a GoogleTest filter). COST: about how long its longest tests take; CTest starts the costliest
# first, so that they do not end a parallel run alone (a clean clone has no timings of its own).
function(qb_add_gtest name)
    cmake_parse_arguments(arg "SCREEN" "WINDOWS_TEST_FILTER;COST" "SOURCES;LIBS;LABELS;ENVIRONMENT"
                          ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    # Compiled a few files at a time: most of a test file's compile is GoogleTest's headers and
    # templates, which each batch then reads and instantiates once. Not for Windows: there
    # such a batch needs big objects, and the linker took twice as long over them as the
    # batch saved (a minute more for the largest program).
    if(NOT MINGW)
        set_target_properties(${name} PROPERTIES
            UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QB_TEST_BATCH_SIZE})
    endif()
    target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_options(${name} PRIVATE ${QB_WARNINGS} ${QB_TEST_CODE_OPTIONS})
    set(labels ${arg_LABELS})
    if(WIN32)
        list(APPEND labels windows)
    else()
        list(APPEND labels native)
    endif()
    set(environment)
    if(arg_ENVIRONMENT)
        set(environment ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
    set(screen)
    if(arg_SCREEN)
        set(screen RESOURCE_LOCK screen)
    endif()
    set(cost)
    if(arg_COST)
        set(cost COST ${arg_COST})
    endif()
    set(filter)
    if(WIN32)
        # Only a start that Wine itself refused is tried again (see the script).
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/wine-test-exec")
        # Says to the runner whether the program's own code ran and how it ended
        # (tests/win32/start_record.cpp).
        target_link_libraries(${name} PRIVATE test_start_record)
        if(arg_WINDOWS_TEST_FILTER)
            set(filter TEST_FILTER "${arg_WINDOWS_TEST_FILTER}")
        endif()
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        ${filter}
        # The lock and the environment come before the labels, whose list the module does
        # not keep whole: a property after it would be read as a label.
        PROPERTIES ${screen} ${environment} ${cost} LABELS "${labels}")
endfunction()
