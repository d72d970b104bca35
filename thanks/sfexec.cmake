# The launcher component: starts a program from a form, waits for it or not, and reports.
add_library(thanks_sfexec STATIC
    sfexec.cpp
    launcher_system.cpp
    sent_message_wait.cpp
    program_search.cpp
    program_search_windows.cpp
)
target_include_directories(thanks_sfexec PUBLIC "${PROJECT_SOURCE_DIR}")
target_compile_options(thanks_sfexec PRIVATE ${QB_WARNINGS})
target_link_libraries(thanks_sfexec PUBLIC gui PRIVATE win32_executable_path)
