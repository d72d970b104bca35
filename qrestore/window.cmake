# The qrestore program (Windows): the restore window, its entry and resources, linked
# statically with the question bank core and the window layer; stripped in Release.
enable_language(RC)

add_executable(qrestore WIN32
    przywroc.cpp
    przywroc_form.cpp
    qrestore_main.cpp
    qrestore.rc
)
target_link_libraries(qrestore PRIVATE bank gui win32_dll_search)
# Form definitions name only the settings that differ from the defaults.
target_compile_options(qrestore PRIVATE ${QB_WARNINGS} -Wno-missing-field-initializers)
target_link_options(qrestore PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
set_source_files_properties(qrestore.rc PROPERTIES OBJECT_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/qrestore.ico;${CMAKE_CURRENT_SOURCE_DIR}/qrestore.manifest")
