# The DLL checks of the release, on one program: fails when it imports a DLL that is not a
# known DLL or does not restrict its DLL search.
#   cmake -DOBJDUMP=... -DEXE=... -P check_release_program.cmake

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/release_program_checks.cmake")

set(failures "")
get_filename_component(name "${EXE}" NAME)
qb_check_dll_search("${OBJDUMP}" "${EXE}" "${name}")
if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${EXE}:\n  ${text}")
endif()
message(STATUS "${name}: known DLLs only, DLL search restricted")
