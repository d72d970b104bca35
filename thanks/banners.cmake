# The offer site (a build setting) and the banners for it: tools/draw_banner.py draws the
# banner for each screen density with the site's host name in its text. Included by the
# thanks program and by the picture tests, so that both see the same files; the first
# inclusion makes them.
include_guard(GLOBAL)

set(THANKS_OFFER_SITE "http://www.example.com" CACHE STRING
    "Offer site address: http:// and a host name, no path, no trailing slash")
set(host_label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
if(NOT THANKS_OFFER_SITE MATCHES "^http://${host_label}(\\.${host_label})*$")
    message(FATAL_ERROR "THANKS_OFFER_SITE must be http:// followed by a host name and nothing "
                        "else (no path, port or trailing slash), not '${THANKS_OFFER_SITE}'")
endif()
string(REGEX REPLACE "^http://" "" host "${THANKS_OFFER_SITE}")
set(THANKS_OFFER_HOST "${host}" CACHE INTERNAL "The offer site's host name")

# The densities the banner is drawn for; the window scales the nearest larger one down for a
# density in between.
set(THANKS_BANNER_DPIS 96 120 144 192 CACHE INTERNAL "Densities the banner is drawn for")

# The build's python3 (cmake/build_python.cmake) writes the banner's text for every site, and
# draws another site's banners.

# The default site's drawings are committed (thanks/banners), so that the release does not
# change when a Debian point release changes Pillow, FreeType or the fonts; a test keeps them
# equal to what tools/draw_banner.py makes. Another site's are drawn when the project is
# built.
if(THANKS_OFFER_HOST STREQUAL "www.example.com")
    set(THANKS_BANNER_DIR "${PROJECT_SOURCE_DIR}/thanks/banners" CACHE INTERNAL
        "Where the banners are")
    set(THANKS_BANNER_SOURCE "committed" CACHE INTERNAL "Committed or drawn banners")
    add_custom_target(thanks_banner_files)
    return()
endif()
set(THANKS_BANNER_DIR "${PROJECT_BINARY_DIR}/banners" CACHE INTERNAL "Where the banners are")
set(THANKS_BANNER_SOURCE "drawn" CACHE INTERNAL "Committed or drawn banners")

# The Python that draws needs PIL; Debian's python3-pil is for the system's python3.
execute_process(COMMAND "${QB_PYTHON3}" -c "import PIL" RESULT_VARIABLE pil_missing
                OUTPUT_QUIET ERROR_QUIET)
if(pil_missing)
    message(FATAL_ERROR "${QB_PYTHON3} cannot import PIL: run tools/setup")
endif()

set(banner_scripts
    "${PROJECT_SOURCE_DIR}/tools/draw_banner.py" "${PROJECT_SOURCE_DIR}/tools/banner_text.py"
    "${PROJECT_SOURCE_DIR}/tools/banner_wizard.py" "${PROJECT_SOURCE_DIR}/tools/banner_painter.py")
set(banner_files "")
foreach(dpi IN LISTS THANKS_BANNER_DPIS)
    set(file "${THANKS_BANNER_DIR}/banner_${dpi}.gif")
    add_custom_command(
        OUTPUT "${file}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${THANKS_BANNER_DIR}"
        COMMAND "${CMAKE_COMMAND}" -E env PYTHONDONTWRITEBYTECODE=1
                "${QB_PYTHON3}" "${PROJECT_SOURCE_DIR}/tools/draw_banner.py"
                --site "${THANKS_OFFER_HOST}" --dpi ${dpi} "${file}"
        DEPENDS ${banner_scripts}
        COMMENT "Drawing the ${dpi}-dpi banner for ${THANKS_OFFER_HOST}"
        VERBATIM)
    list(APPEND banner_files "${file}")
endforeach()
add_custom_target(thanks_banner_files DEPENDS ${banner_files})
