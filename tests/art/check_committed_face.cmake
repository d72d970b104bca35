# Cuts DejaVu Sans Condensed down again with tools/subset_font.py and compares the result
# byte by byte with the committed gui/fonts/DejaVuSansCondensed-Latin.ttf, and checks that
# the face carries its licence.
#   cmake -DPYTHON=... -DSOURCE_DIR=... -DWORK_DIR=... -P check_committed_face.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(made "${WORK_DIR}/DejaVuSansCondensed-Latin.ttf")
set(committed "${SOURCE_DIR}/gui/fonts/DejaVuSansCondensed-Latin.ttf")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env PYTHONDONTWRITEBYTECODE=1
        "${PYTHON}" "${SOURCE_DIR}/tools/subset_font.py" "${made}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "tools/subset_font.py failed:\n${output}")
endif()
file(SHA256 "${made}" made_hash)
file(SHA256 "${committed}" committed_hash)
if(NOT made_hash STREQUAL committed_hash)
    message(FATAL_ERROR "${committed} differs from what tools/subset_font.py makes (${made})")
endif()

# The face keeps its licence (name 13) and the licence's address (name 14): the Bitstream
# Vera licence asks that its notice stay in every copy. Windows' names are UTF-16BE.
file(READ "${committed}" face HEX)
foreach(phrase "Permission is hereby granted, free of charge, to any person obtaining a copy"
               "http://dejavu.sourceforge.net/wiki/index.php/License")
    string(HEX "${phrase}" hex)
    string(REGEX REPLACE "(..)" "00\\1" hex "${hex}")
    string(FIND "${face}" "${hex}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${committed} lacks its licence's '${phrase}'")
    endif()
endforeach()
