# The Windows release zip (cpack, or the `package` target): the three programs, each
# statically linked and stripped, and the user README. Only the Windows build has one.
if(NOT WIN32)
    return()
endif()

install(TARGETS qrestore thanks qbank RUNTIME DESTINATION .)
install(FILES "${PROJECT_SOURCE_DIR}/docs/README-windows.txt" DESTINATION . RENAME README.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quiz-bank-tools)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME "quiz-bank-tools-${PROJECT_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
# Everything is linked into the programs; no runtime DLLs go beside them.
set(CMAKE_INSTALL_SYSTEM_RUNTIME_LIBS_SKIP ON)
include(CPack)
