# The checks of the release on one program: fails when it imports a DLL that is not a known
# DLL, does not restrict its DLL search, lacks its manifest or its load configuration's
# DependentLoadFlags, or has more than MOST bytes (default: its ceiling, for a program of the
# release).
#   cmake -DOBJDUMP=... -DPYTHON=... -DEXE=... -DVERSION=... [-DMOST=<bytes>]
#         -P check_release_program.cmake

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/release_program_checks.cmake")

set(failures "")
get_filename_component(name "${EXE}" NAME)
qb_check_dll_search("${OBJDUMP}" "${EXE}" "${name}")
qb_check_program_file("${PYTHON}" "${EXE}" "${name}" "${VERSION}" "${MOST}")
if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${EXE}:\n  ${text}")
endif()
message(STATUS "${name}: known DLLs only, DLL search restricted, manifest, load flags")
