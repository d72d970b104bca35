# The thanks program (Windows): the offer window, its entry and resources, linked
# statically with the launcher and the window layer; stripped in Release (cmake/windows_program.cmake).
enable_language(RC)

# The offer site and the banners drawn for it.
include(banners.cmake)
set(thanks_generated "${CMAKE_CURRENT_BINARY_DIR}/generated")
configure_file(offer_site.h.in "${thanks_generated}/thanks/offer_site.h" @ONLY)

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

# The offer site's header, for the program and for the tests that check what it opens.
add_library(thanks_offer_site INTERFACE)
target_include_directories(thanks_offer_site INTERFACE "${thanks_generated}")

add_executable(thanks WIN32
    main.cpp
    main_form.cpp
    thanks_main.cpp
    thanks.rc
)
target_link_libraries(thanks PRIVATE thanks_sfexec thanks_banner thanks_offer_site gui shell32
                                     ole32)
qb_windows_program(thanks DESCRIPTION "Thank-you offer window")
# Form definitions name only the settings that differ from the defaults.
target_compile_options(thanks PRIVATE ${QB_WARNINGS} -Wno-missing-field-initializers)
set_property(SOURCE thanks.rc APPEND PROPERTY OBJECT_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/thanks.ico")
