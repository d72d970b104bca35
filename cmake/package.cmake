# The Windows release (the `release` target): the three programs, each statically linked
# and stripped, the user README, the notices of the code they carry and a build-info file,
# packed into build/windows/package/quiz-bank-tools-<version>-win64.zip by
# cmake/release.cmake, with the build machine's .buildinfo beside it. The
# release is unsigned; tools/sign-release signs it as a step of its own, so that no password
# is in the build's environment. Only the Windows build has one.
if(NOT WIN32)
    return()
endif()

# The build's Python (Debian's) packs the zip with its zlib; the build info names both.
# The programs, separated by "|": a ";" would split the argument of a command.
set(QB_RELEASE_PROGRAMS "$<TARGET_FILE:qrestore>|$<TARGET_FILE:thanks>|$<TARGET_FILE:qbank>")
set(QB_RELEASE_ARGUMENTS
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DVERSION=${PROJECT_VERSION}
    "-DPROGRAMS=${QB_RELEASE_PROGRAMS}"
    -DREADME=${PROJECT_SOURCE_DIR}/docs/README-windows.txt
    -DNOTICES=${PROJECT_SOURCE_DIR}/docs/third-party-notices.txt
    -DPYTHON=${QB_PYTHON3}
    -DOFFER_SITE=${THANKS_OFFER_SITE}
    -DBANNERS=${THANKS_BANNER_SOURCE})
add_custom_target(release
    COMMAND "${CMAKE_COMMAND}" -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/package ${QB_RELEASE_ARGUMENTS}
            -P "${PROJECT_SOURCE_DIR}/cmake/release.cmake"
    DEPENDS qrestore thanks qbank
    COMMENT "Making the release zip"
    VERBATIM)
