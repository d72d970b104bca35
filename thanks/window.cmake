# The thanks program (Windows): the offer window, its entry and resources, linked
# statically with the launcher and the window layer; stripped in Release (cmake/windows_program.cmake).
enable_language(RC)

# The offer site and the banners drawn for it.
include(banners.cmake)
set(thanks_generated "${CMAKE_CURRENT_BINARY_DIR}/generated")
configure_file(offer_site.h.in "${thanks_generated}/thanks/offer_site.h" @ONLY)

# The banner's text as words, for assistive technology: from the same paragraphs that draw it.
add_custom_command(
    OUTPUT "${thanks_generated}/thanks/banner_text.h"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${thanks_generated}/thanks"
    COMMAND "${CMAKE_COMMAND}" -E env PYTHONDONTWRITEBYTECODE=1
            "${QB_PYTHON3}" "${PROJECT_SOURCE_DIR}/tools/banner_text_header.py"
            --site "${THANKS_OFFER_HOST}" "${thanks_generated}/thanks/banner_text.h"
    DEPENDS "${PROJECT_SOURCE_DIR}/tools/banner_text_header.py"
            "${PROJECT_SOURCE_DIR}/tools/banner_text.py"
    COMMENT "Writing the banner's text for ${THANKS_OFFER_HOST}"
    VERBATIM)
add_custom_target(thanks_banner_text DEPENDS "${thanks_generated}/thanks/banner_text.h")

# The banner pictures, embedded as the window's stored picture data.
set(banner_gifs "")
foreach(dpi IN LISTS THANKS_BANNER_DPIS)
    list(APPEND banner_gifs "${THANKS_BANNER_DIR}/banner_${dpi}.gif")
endforeach()
add_custom_command(
    OUTPUT "${thanks_generated}/banner_image.cpp"
    COMMAND "${CMAKE_COMMAND}" "-DDPIS=${THANKS_BANNER_DPIS}" -DDIR=${THANKS_BANNER_DIR}
            -DOUTPUT=${thanks_generated}/banner_image.cpp
            -P "${CMAKE_CURRENT_SOURCE_DIR}/banner_image.cmake"
    DEPENDS ${banner_gifs} banner_image.cmake
    COMMENT "Embedding the banners"
    VERBATIM)
add_library(thanks_banner STATIC "${thanks_generated}/banner_image.cpp")
target_include_directories(thanks_banner PUBLIC "${PROJECT_SOURCE_DIR}")

# The offer site's header and the banner's text, for the program and for the tests that
# check what it opens and tells.
add_library(thanks_offer_site INTERFACE)
target_include_directories(thanks_offer_site INTERFACE "${thanks_generated}")
add_dependencies(thanks_offer_site thanks_banner_text)

# The offer window (its definition, handlers and page opening), for the program and for the
# tests that run the window in their own process.
add_library(thanks_window STATIC
    main.cpp
    main_form.cpp
    shell_system.cpp
)
target_link_libraries(thanks_window PUBLIC thanks_sfexec thanks_banner thanks_offer_site gui
                                           shell32 ole32)
# Form definitions name only the settings that differ from the defaults.
target_compile_options(thanks_window PRIVATE ${QB_WARNINGS} -Wno-missing-field-initializers)

add_executable(thanks WIN32
    thanks_main.cpp
    thanks.rc
)
target_link_libraries(thanks PRIVATE thanks_window)
qb_windows_program(thanks DESCRIPTION "Thank-you offer window")
target_compile_options(thanks PRIVATE ${QB_WARNINGS})
set_property(SOURCE thanks.rc APPEND PROPERTY OBJECT_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/thanks.ico")
