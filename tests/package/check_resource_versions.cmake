# Every program's resources take their version from the project: no .rc file writes a
# version by hand, and no manifest lies in the sources (cmake/program.manifest.in is written
# into each program's build folder with the project's version).
#   cmake -DSOURCE_DIR=... -P check_resource_versions.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")
foreach(program qrestore thanks qbank)
    set(rc "${SOURCE_DIR}/${program}/${program}.rc")
    file(READ "${rc}" text)
    if(text MATCHES "VERSION [0-9]+ *, *[0-9]+" OR text MATCHES "\"[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+\"")
        list(APPEND failures "${program}/${program}.rc writes a version by hand")
    endif()
    if(NOT text MATCHES "#include \"program_version.h\"" OR NOT text MATCHES "1 24 \"program.manifest\"")
        list(APPEND failures "${program}/${program}.rc does not take the generated version and manifest")
    endif()
    file(GLOB manifests "${SOURCE_DIR}/${program}/*.manifest")
    if(manifests)
        list(APPEND failures "a manifest written by hand: ${manifests}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "program resources:\n  ${text}")
endif()
