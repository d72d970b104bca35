# The Windows release (the `release` target): the three programs, each statically linked
# and stripped, and the user README, signed when a certificate is configured and packed into
# build/windows/package/quiz-bank-tools-<version>-win64.zip by cmake/release.cmake. Only the
# Windows build has one.
if(NOT WIN32)
    return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(QB_OSSLSIGNCODE osslsigncode DOC "Authenticode signing of the release")
# The programs, separated by "|": a ";" would split the argument of a command.
set(QB_RELEASE_PROGRAMS "$<TARGET_FILE:qrestore>|$<TARGET_FILE:thanks>|$<TARGET_FILE:qbank>")
set(QB_RELEASE_ARGUMENTS
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DVERSION=${PROJECT_VERSION}
    "-DPROGRAMS=${QB_RELEASE_PROGRAMS}"
    -DREADME=${PROJECT_SOURCE_DIR}/docs/README-windows.txt
    -DPYTHON=${Python3_EXECUTABLE}
    -DOSSLSIGNCODE=${QB_OSSLSIGNCODE})
add_custom_target(release
    COMMAND "${CMAKE_COMMAND}" -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/package ${QB_RELEASE_ARGUMENTS}
            -P "${PROJECT_SOURCE_DIR}/cmake/release.cmake"
    DEPENDS qrestore thanks qbank
    COMMENT "Making the release zip"
    VERBATIM)
