# How the Windows programs are compiled and linked: small, and the same bytes from any
# folder at any time, so that anyone can rebuild a published release and compare.
if(NOT WIN32)
    return()
endif()

# Each function and datum in a section of its own, so that the linker drops whatever
# nothing calls (most of the static C++ runtime).
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)

# No link time in the PE header, and no build folder in the code (file names that the
# compiler writes in, such as those of __FILE__): sources and generated files are named
# relative to their tree.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/="
                    "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")

# The programs wait on the user, the disk and Wine, never on the processor: optimise the
# release for size.
string(REPLACE "-O3" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
