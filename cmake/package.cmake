# The Windows release (the `release` target): the three programs, each statically linked
# and stripped, the user README and a build-info file, packed into
# build/windows/package/quiz-bank-tools-<version>-win64.zip by cmake/release.cmake. The
# release is unsigned; tools/sign-release signs it as a step of its own, so that no password
# is in the build's environment. Only the Windows build has one.
if(NOT WIN32)
    return()
endif()

# Debian's Python packs the zip: the build-info file names its version and its zlib's.
find_program(QB_RELEASE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
# The programs, separated by "|": a ";" would split the argument of a command.
set(QB_RELEASE_PROGRAMS "$<TARGET_FILE:qrestore>|$<TARGET_FILE:thanks>|$<TARGET_FILE:qbank>")
set(QB_RELEASE_ARGUMENTS
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DVERSION=${PROJECT_VERSION}
    "-DPROGRAMS=${QB_RELEASE_PROGRAMS}"
    -DREADME=${PROJECT_SOURCE_DIR}/docs/README-windows.txt
    -DPYTHON=${QB_RELEASE_PYTHON}
    -DOFFER_SITE=${THANKS_OFFER_SITE}
    -DBANNERS=${THANKS_BANNER_SOURCE})
add_custom_target(release
    COMMAND "${CMAKE_COMMAND}" -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/package ${QB_RELEASE_ARGUMENTS}
            -P "${PROJECT_SOURCE_DIR}/cmake/release.cmake"
    DEPENDS qrestore thanks qbank
    COMMENT "Making the release zip"
    VERBATIM)
