# The signing step's usage shows --timestamp-url as required, as it is, and a signing without
# it is refused with why a signature needs a timestamp.
#   cmake -DPYTHON=... -DSIGN_RELEASE=<tools/sign-release> -P check_sign_usage.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")
execute_process(COMMAND "${PYTHON}" "${SIGN_RELEASE}" sign --help
    RESULT_VARIABLE result OUTPUT_VARIABLE usage ERROR_VARIABLE usage)
# argparse writes an optional option in brackets and a required one without.
if(NOT result EQUAL 0 OR NOT usage MATCHES "\n +--timestamp-url URL|sign [^[]*--timestamp-url URL"
   OR usage MATCHES "\\[--timestamp-url")
    list(APPEND failures "sign --help does not show --timestamp-url URL as required:\n${usage}")
endif()
execute_process(COMMAND "${PYTHON}" "${SIGN_RELEASE}" sign --key key.p12 --password-file -
    INPUT_FILE /dev/null RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 2 OR NOT output MATCHES "required: --timestamp-url; a signature needs a timestamp")
    list(APPEND failures "sign without --timestamp-url is not refused as a usage error with why:\n${output}")
endif()
if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "sign-release:\n  ${text}")
endif()
