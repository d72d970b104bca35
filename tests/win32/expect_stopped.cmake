# Runs a program whose DLL search restriction Windows refuses and passes only when it stopped
# with the refusal's exit code and said why, without going on.
#   cmake -DRUN=<wine-exec> -DEXE=<program> -DEXIT_CODE=<n> -P expect_stopped.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${RUN}" "${EXE}" RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT result EQUAL EXIT_CODE)
    message(FATAL_ERROR "exit code ${result}, not ${EXIT_CODE}:\n${output}${errors}")
endif()
if(output MATCHES "went on")
    message(FATAL_ERROR "the program went on without the restriction:\n${output}")
endif()
if(NOT errors MATCHES "refused to restrict where this program loads DLLs from \\(error 5\\)")
    message(FATAL_ERROR "the program did not say why it stopped:\n${errors}")
endif()
message(STATUS "stopped as expected: ${errors}")
