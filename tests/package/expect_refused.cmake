# Runs the release check on one program and passes only when the check fails with the
# expected finding.
#   cmake -DOBJDUMP=... -DPYTHON=... -DEXE=... -DVERSION=... [-DMOST=<bytes>]
#         -DFINDING=<regex> -P expect_refused.cmake

cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" -DOBJDUMP=${OBJDUMP} -DPYTHON=${PYTHON} -DEXE=${EXE}
        -DVERSION=${VERSION} -DMOST=${MOST}
        -P "${CMAKE_CURRENT_LIST_DIR}/check_release_program.cmake"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "the release check accepted ${EXE}:\n${output}")
endif()
if(NOT output MATCHES "${FINDING}")
    message(FATAL_ERROR "the release check refused ${EXE}, but not with '${FINDING}':\n${output}")
endif()
message(STATUS "refused as expected:\n${output}")
