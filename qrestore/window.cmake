# The qrestore program (Windows): the restore window, its entry and resources, linked
# statically with the question bank core and the window layer; stripped in Release (cmake/windows_program.cmake).
enable_language(RC)

add_executable(qrestore WIN32
    przywroc.cpp
    przywroc_form.cpp
    qrestore_main.cpp
    qrestore.rc
)
target_link_libraries(qrestore PRIVATE bank gui)
qb_windows_program(qrestore DESCRIPTION "Question bank restore tool")
# Form definitions name only the settings that differ from the defaults.
target_compile_options(qrestore PRIVATE ${QB_WARNINGS} -Wno-missing-field-initializers)
set_property(SOURCE qrestore.rc APPEND PROPERTY OBJECT_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/qrestore.ico")
