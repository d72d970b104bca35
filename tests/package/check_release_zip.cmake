# Makes the release zip with the release target and checks what a user unpacks: one folder
# holding qrestore.exe, thanks.exe, qbank.exe, README.txt, BUILD-INFO.txt and
# THIRD-PARTY-NOTICES.txt with every notice the programs owe, nothing else; each program
# stripped, importing known DLLs only, restricting its DLL search, with its manifest, load
# configuration, icon and version information, under its size ceiling. BUILD-INFO.txt names
# only what decides the zip's bytes; the build machine is described beside the zip.
#   cmake -DBUILD_DIR=... -DOBJDUMP=... -DPYTHON=... -DVERSION=... -DFACE=<the windows' face>
#         -P check_release_zip.cmake

cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/release_program_checks.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/release_notice_checks.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/release_readme_checks.cmake")

set(failures "")
macro(fail text)
    list(APPEND failures "${text}")
endmacro()

set(top "quiz-bank-tools-${VERSION}-win64")
set(zip "${BUILD_DIR}/package/${top}.zip")
file(REMOVE "${zip}")
# The developer's tree under test may hold uncommitted changes.
set(ENV{QB_RELEASE_ALLOW_UNCOMMITTED} 1)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target release
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${zip}")
    message(FATAL_ERROR "the release did not make ${zip}:\n${output}")
endif()
message(STATUS "${output}")
if(NOT output MATCHES "release: UNSIGNED")
    fail("the release does not say that it is unsigned")
endif()

set(unpacked "${BUILD_DIR}/package/unpacked")
file(REMOVE_RECURSE "${unpacked}")
file(ARCHIVE_EXTRACT INPUT "${zip}" DESTINATION "${unpacked}")
file(GLOB_RECURSE files RELATIVE "${unpacked}" "${unpacked}/*")
list(SORT files)
set(expected "${top}/BUILD-INFO.txt" "${top}/README.txt" "${top}/THIRD-PARTY-NOTICES.txt"
             "${top}/qbank.exe" "${top}/qrestore.exe" "${top}/thanks.exe")
if(NOT files STREQUAL expected)
    fail("the zip holds [${files}], not [${expected}]")
endif()
qb_check_notices("${unpacked}/${top}/THIRD-PARTY-NOTICES.txt" "THIRD-PARTY-NOTICES.txt")
qb_check_readme("${unpacked}/${top}/README.txt" "${VERSION}")
# The face's notice is the face's own name table, and the windows carry that face.
if(EXISTS "${unpacked}/${top}/THIRD-PARTY-NOTICES.txt")
    execute_process(
        COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/check_face_notice.py" "${FACE}"
                "${unpacked}/${top}/THIRD-PARTY-NOTICES.txt"
                "${unpacked}/${top}/qrestore.exe" "${unpacked}/${top}/thanks.exe"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        string(STRIP "${output}" output)
        fail("${output}")
    endif()
endif()
# The other texts are read in Notepad too.
foreach(text_file THIRD-PARTY-NOTICES.txt BUILD-INFO.txt)
    if(EXISTS "${unpacked}/${top}/${text_file}")
        qb_ends_lines_in_crlf("${unpacked}/${top}/${text_file}" crlf)
        if(NOT crlf)
            fail("${text_file} has lines that do not end in CR LF")
        endif()
    endif()
endforeach()

# The build-info file names the commit, the time and the packages that decide the bytes, and
# nothing of the build machine that does not: a python patch level or CMake's version there
# would make two honest builds publish different zips.
set(info "${unpacked}/${top}/BUILD-INFO.txt")
if(EXISTS "${info}")
    file(READ "${info}" text)
    foreach(line "\ncommit: ([0-9a-f]+|none)" "\nSOURCE_DATE_EPOCH: [0-9]+\n"
                 "\n  g\\+\\+-mingw-w64-x86-64-posix [0-9]" "\n  binutils-mingw-w64-x86-64 [0-9]"
                 "\n  mingw-w64-x86-64-dev [0-9]" "\n  libz-mingw-w64-dev [0-9]"
                 "\n  zlib1g [0-9:]" "\npacked by: Python 3\\.[0-9]+ ")
        if(NOT text MATCHES "${line}")
            fail("BUILD-INFO.txt lacks a line like '${line}':\n${text}")
        endif()
    endforeach()
    foreach(line "\n  python3(\\.[0-9]+)? [0-9]" "\n  cmake [0-9]" "Python 3\\.[0-9]+\\.[0-9]" "\nsystem:")
        if(text MATCHES "${line}")
            fail("BUILD-INFO.txt names what does not decide the zip's bytes ('${line}'):\n${text}")
        endif()
    endforeach()
endif()
# Beside the zip: the build machine, with the versions left out of the zip and the zip's hash.
set(buildinfo "${BUILD_DIR}/package/${top}.buildinfo")
if(NOT EXISTS "${buildinfo}")
    fail("no ${top}.buildinfo beside the zip")
else()
    file(READ "${buildinfo}" text)
    file(SHA256 "${zip}" zip_hash)
    foreach(line "\nBuild-Python: /usr/bin/python3 \\(Python 3\\.[0-9]+\\.[0-9]+"
                 "\n python3\\.[0-9]+ \\(= [0-9]" "\n cmake \\(= [0-9]"
                 "\n libz-mingw-w64-dev \\(= [0-9]" "\n ${zip_hash} [0-9]+ ${top}.zip\n")
        if(NOT text MATCHES "${line}")
            fail("${top}.buildinfo lacks a line like '${line}':\n${text}")
        endif()
    endforeach()
endif()

# The UTF-16 text of a resource name or string, as hex, to find it in the file's bytes.
function(utf16_hex text out)
    string(HEX "${text}" hex)
    string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()
utf16_hex("MAINICON" icon_name)
utf16_hex("FileVersion" file_version)
utf16_hex("${VERSION}.0" version_text)

foreach(program qrestore thanks qbank)
    set(exe "${unpacked}/${top}/${program}.exe")
    if(NOT EXISTS "${exe}")
        continue()
    endif()
    qb_check_dll_search("${OBJDUMP}" "${exe}" "${program}.exe")
    qb_check_program_file("${PYTHON}" "${exe}" "${program}.exe" "${VERSION}" "")

    execute_process(COMMAND "${OBJDUMP}" -t "${exe}" OUTPUT_VARIABLE symbols ERROR_VARIABLE symbols)
    if(NOT symbols MATCHES "no symbols" AND symbols MATCHES "\\[ *[0-9]+\\]")
        fail("${program}.exe is not stripped")
    endif()
    execute_process(COMMAND "${OBJDUMP}" -h "${exe}" OUTPUT_VARIABLE sections)
    if(sections MATCHES "\\.debug_")
        fail("${program}.exe carries debug sections")
    endif()

    file(READ "${exe}" bytes HEX)
    foreach(wanted icon_name file_version version_text)
        string(FIND "${bytes}" "${${wanted}}" at)
        if(at EQUAL -1)
            fail("${program}.exe lacks ${wanted} in its resources")
        endif()
    endforeach()
    file(SIZE "${exe}" size)
    message(STATUS "${program}.exe: ${size} bytes")
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "release zip ${zip}:\n  ${text}")
endif()
file(SIZE "${zip}" zip_size)
message(STATUS "${zip}: ${zip_size} bytes")
