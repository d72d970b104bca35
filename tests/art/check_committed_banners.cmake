# Draws the default offer site's banner for each density with tools/draw_banner.py and
# compares it byte by byte with the committed thanks/banners/banner_<dpi>.gif.
#   cmake -DPYTHON=... -DSOURCE_DIR=... -DDPIS="96;120" -DWORK_DIR=... -P check_committed_banners.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")
foreach(dpi IN LISTS DPIS)
    set(drawn "${WORK_DIR}/banner_${dpi}.gif")
    set(committed "${SOURCE_DIR}/thanks/banners/banner_${dpi}.gif")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env PYTHONDONTWRITEBYTECODE=1
            "${PYTHON}" "${SOURCE_DIR}/tools/draw_banner.py" --site www.example.com
            --dpi ${dpi} "${drawn}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "drawing the ${dpi}-dpi banner failed:\n${output}")
    endif()
    file(SHA256 "${drawn}" drawn_hash)
    if(NOT EXISTS "${committed}")
        list(APPEND failures "${committed} is missing")
        continue()
    endif()
    file(SHA256 "${committed}" committed_hash)
    if(NOT drawn_hash STREQUAL committed_hash)
        list(APPEND failures "banner_${dpi}.gif: the script draws ${drawn_hash}, the committed "
                             "one is ${committed_hash} (draw it again into thanks/banners and commit it, "
                             "if the change is meant)")
    endif()
    message(STATUS "banner_${dpi}.gif: ${drawn_hash}")
endforeach()
if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "the committed banners differ from the drawing script's:\n  ${text}")
endif()
