# What every program of the release gets besides its code: the manifest and the version of
# its resources, both written from the project's version, stripping in Release, and the
# load configuration that restricts where Windows looks for the DLLs it imports.
if(NOT WIN32)
    return()
endif()

# qb_windows_program(<target> DESCRIPTION <text>)
# The target's .rc includes "program_version.h" and names "program.manifest" as its manifest;
# both are written into the target's generated folder.
function(qb_windows_program target)
    cmake_parse_arguments(arg "" "DESCRIPTION" "" ${ARGN})
    set(QB_PROGRAM "${target}")
    set(QB_PROGRAM_DESCRIPTION "${arg_DESCRIPTION}")
    set(QB_FILE_VERSION
        "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
    set(generated "${CMAKE_CURRENT_BINARY_DIR}/generated/${target}_resources")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/program.manifest.in"
                   "${generated}/program.manifest" @ONLY)
    configure_file("${PROJECT_SOURCE_DIR}/cmake/program_version.h.in"
                   "${generated}/program_version.h" @ONLY)
    # windres looks for included headers and resource files in the include folders.
    target_include_directories(${target} PRIVATE "${generated}")
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.rc$")
            set_property(SOURCE "${source}" APPEND PROPERTY OBJECT_DEPENDS
                         "${generated}/program.manifest" "${generated}/program_version.h")
        endif()
    endforeach()

    # Linked as sources of the program, so that they stand in for libstdc++'s terminate
    # handler and for winpthreads.
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/win32/terminate_handler.cpp"
                                     "${PROJECT_SOURCE_DIR}/win32/runtime_threads.cpp")

    # Stripped; the link map tells where the load configuration lies, since the stripped
    # program no longer names it.
    target_link_libraries(${target} PRIVATE win32_dll_search)
    target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>
                        "-Wl,-Map=$<TARGET_FILE:${target}>.map")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${QB_PYTHON3}" "${PROJECT_SOURCE_DIR}/tools/set_load_config.py"
                "$<TARGET_FILE:${target}>" "$<TARGET_FILE:${target}>.map"
        VERBATIM)
endfunction()
