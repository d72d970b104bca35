# Makes the unsigned release: the three programs, the user README, the third-party notices
# and a build-info file in one folder, packed into a zip that is the same bytes for the same
# commit wherever and whenever it is built, and beside the zip a .buildinfo file that
# describes the machine that built it. Signing is a step of its own, after the build
# (tools/sign-release); the signed zip is not reproducible, since each signature carries its
# time.
#
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DVERSION=... -DPROGRAMS=a.exe|b.exe
#         -DREADME=... -DNOTICES=... -DPYTHON=... -DOFFER_SITE=... -DBANNERS=committed|drawn
#         -P release.cmake
#
# Environment:
#   QB_RELEASE_DIR                 where the release goes instead of OUTPUT_DIR
#   SOURCE_DATE_EPOCH              the time given to every zip entry; default: the commit's
#   QB_RELEASE_ALLOW_UNCOMMITTED=1 makes a release of a tree with uncommitted changes (for
#                                  tests of the release); the build-info file says so
# A release is made from a commit: a tree with uncommitted changes is refused, since nobody
# could rebuild it. BUILD-INFO.txt, inside the zip, names only what decides the zip's bytes:
# the commit, the time, the offer site, the banners' origin and the Debian packages whose
# versions change the programs or the packing. Everything else about the build machine (its
# system, CMake, Python's patch level, every package's exact version) goes into the
# .buildinfo file beside the zip, so that two honest builds of one commit on two up-to-date
# machines publish the same zip.

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
if(DEFINED ENV{QB_RELEASE_DIR})
    set(OUTPUT_DIR "$ENV{QB_RELEASE_DIR}")
endif()
set(name "quiz-bank-tools-${VERSION}-win64")
set(stage "${OUTPUT_DIR}/${name}")
set(zip "${OUTPUT_DIR}/${name}.zip")
set(buildinfo "${OUTPUT_DIR}/${name}.buildinfo")

# The password of a signing key in the environment reaches every compiler and script of the
# build; signing takes it from a file or standard input, after the build.
if(DEFINED ENV{QB_SIGN_PASSWORD})
    message(FATAL_ERROR "release: QB_SIGN_PASSWORD is set, and a password in the environment "
                        "reaches every program of the build. Unset it, build, then sign with "
                        "tools/sign-release, which reads the password from a file or standard input")
endif()

# --- The commit --------------------------------------------------------------------------
set(allow_uncommitted "$ENV{QB_RELEASE_ALLOW_UNCOMMITTED}")
# A checkout owned by another user (a CI's clone, a shared folder) is one git would not read
# ("dubious ownership"). These queries only read, so the sources' own folder is trusted for
# them alone; the config's file-system monitor command is not run, and no lock is taken.
file(REAL_PATH "${SOURCE_DIR}" source)
set(git git -c "safe.directory=${source}" -c core.fsmonitor=false --no-optional-locks
    -C "${SOURCE_DIR}")
# The sources must be a checkout of their own, not a folder inside another repository.
execute_process(COMMAND ${git} rev-parse --show-toplevel
    RESULT_VARIABLE result OUTPUT_VARIABLE top ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(result EQUAL 0)
    file(REAL_PATH "${top}" top)
    if(NOT top STREQUAL source)
        set(result 1)
    endif()
endif()
if(result EQUAL 0)
    execute_process(COMMAND ${git} rev-parse --verify HEAD
        RESULT_VARIABLE result OUTPUT_VARIABLE commit ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(result EQUAL 0)
    execute_process(COMMAND ${git} status --porcelain --untracked-files=normal
        RESULT_VARIABLE result OUTPUT_VARIABLE changes ERROR_VARIABLE changes)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "release: git cannot tell whether the tree is committed:\n${changes}")
    endif()
    if(NOT changes STREQUAL "")
        if(NOT allow_uncommitted)
            message(FATAL_ERROR "release: the tree has uncommitted changes: commit them (a release "
                                "is rebuilt from its commit) or set "
                                "QB_RELEASE_ALLOW_UNCOMMITTED=1 for a test:\n${changes}")
        endif()
        string(APPEND commit " with uncommitted changes: not rebuildable")
    endif()
    execute_process(COMMAND ${git} log -1 --format=%ct
        OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
    if(NOT allow_uncommitted)
        message(FATAL_ERROR "release: ${SOURCE_DIR} is not a git checkout, and a release is made "
                            "from a commit (QB_RELEASE_ALLOW_UNCOMMITTED=1 for a test)")
    endif()
    set(commit "none: not a git checkout, not rebuildable")
    set(commit_time "")
endif()

if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
elseif(NOT commit_time STREQUAL "")
    set(epoch "${commit_time}")
else()
    message(FATAL_ERROR "release: set SOURCE_DATE_EPOCH to the commit's time (seconds since 1970)")
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "release: SOURCE_DATE_EPOCH must be seconds since 1970, not '${epoch}'")
endif()

# --- The build-info files -----------------------------------------------------------------
# Inside the zip, the Debian packages whose versions decide its bytes: compiler and C++
# runtime, the mingw-w64 headers and runtime, linker and strip, the zlib linked into
# qbank.exe, and the zlib that compresses the zip. Python packs it, and only its minor
# version could change how: its patch level goes beside, with CMake's (which writes no byte
# of its own) and the build machine's system.
set(deciding_packages
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime
    mingw-w64-x86-64-dev mingw-w64-common binutils-mingw-w64-x86-64 libz-mingw-w64-dev zlib1g)
set(other_packages cmake ninja-build python3 python3.11)
if(BANNERS STREQUAL "drawn")
    # Banners drawn at build time for another offer site: the drawing's inputs too.
    list(APPEND deciding_packages python3-pil libfreetype6 fonts-liberation2)
    set(banner_line "drawn at build time by tools/draw_banner.py")
else()
    set(banner_line "the committed drawings (thanks/banners)")
endif()
find_program(dpkg_query dpkg-query)
function(package_lines packages format out)
    set(lines "")
    foreach(package IN LISTS packages)
        set(package_version "")
        set(result 1)
        if(dpkg_query)
            execute_process(COMMAND "${dpkg_query}" -W -f=\${Version} ${package}
                RESULT_VARIABLE result OUTPUT_VARIABLE package_version ERROR_QUIET)
        endif()
        if(NOT result EQUAL 0 OR package_version STREQUAL "")
            message(FATAL_ERROR "release: dpkg-query does not know ${package}, and the release is "
                                "built on Debian 12 with tools/setup's packages")
        endif()
        string(REPLACE "@P@" "${package}" line "${format}")
        string(REPLACE "@V@" "${package_version}" line "${line}")
        string(APPEND lines "${line}")
    endforeach()
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()
package_lines("${deciding_packages}" "  @P@ @V@\n" package_lines)
execute_process(COMMAND "${PYTHON}" -c "import sys; print('%d.%d' % sys.version_info[:2])"
    OUTPUT_VARIABLE python_minor OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
execute_process(COMMAND "${PYTHON}" -c "import platform; print(platform.python_version())"
    OUTPUT_VARIABLE python_full OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0 OR NOT python_minor MATCHES "^[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "release: ${PYTHON} does not run")
endif()
set(system "unknown")
if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release pretty REGEX "^PRETTY_NAME=")
    string(REGEX REPLACE "^PRETTY_NAME=\"?([^\"]*)\"?$" "\\1" system "${pretty}")
endif()

file(REMOVE_RECURSE "${stage}")
file(REMOVE "${zip}" "${buildinfo}")
file(MAKE_DIRECTORY "${stage}")
foreach(program IN LISTS PROGRAMS)
    file(COPY "${program}" DESTINATION "${stage}")
endforeach()
# The texts are read in Notepad, which before Windows 10 shows a file of bare line feeds as
# one line: each line ends in CR LF, whatever the checkout's line ends are.
function(write_text_file path text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${path}" "${text}")
endfunction()
file(READ "${README}" readme)
string(REPLACE "@VERSION@" "${VERSION}" readme "${readme}")
write_text_file("${stage}/README.txt" "${readme}")
file(READ "${NOTICES}" notices)
write_text_file("${stage}/THIRD-PARTY-NOTICES.txt" "${notices}")
write_text_file("${stage}/BUILD-INFO.txt" "Quiz bank tools ${VERSION} for Windows (64-bit)
signature: none, an unsigned build (tools/sign-release signs it)
commit: ${commit}
SOURCE_DATE_EPOCH: ${epoch}
offer site: ${OFFER_SITE}
banners: ${banner_line}
packed by: Python ${python_minor} (zipfile)
packages that decide the bytes (Debian 12):
${package_lines}
To rebuild: check out the commit on Debian 12, run tools/setup, install these versions if
they differ, then
  cmake --preset windows -DQB_BUILD_TESTS=OFF && cmake --build build/windows --target release
and compare the zip's SHA-256 with the published one (the project's README says more).
")

# --- The zip -------------------------------------------------------------------------------
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/release_zip.py" "${zip}" "${stage}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "release: packing ${zip} failed")
endif()

# --- Beside the zip: the machine that built it ---------------------------------------------
package_lines("${deciding_packages};${other_packages}" " @P@ (= @V@)\n" installed)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(checksums "")
file(GLOB files "${stage}/*")
list(SORT files)
foreach(file IN LISTS files ITEMS "${zip}")
    file(SHA256 "${file}" hash)
    file(SIZE "${file}" size)
    get_filename_component(shown "${file}" NAME)
    if(NOT file STREQUAL zip)
        set(shown "${name}/${shown}")
    endif()
    string(APPEND checksums " ${hash} ${size} ${shown}\n")
endforeach()
file(WRITE "${buildinfo}" "Source: quiz-bank-tools
Version: ${VERSION}
Commit: ${commit}
Source-Date-Epoch: ${epoch}
Build-Architecture: ${architecture}
Build-System: ${system}
Build-Python: ${PYTHON} (Python ${python_full})
Build-CMake: ${CMAKE_VERSION}
Checksums-Sha256:
${checksums}Installed-Build-Depends:
${installed}")

message(STATUS "release: ${zip}")
message(STATUS "release: ${buildinfo} (the build machine)")
message(STATUS "release: commit ${commit}")
message(STATUS "release: UNSIGNED (tools/sign-release signs it)")
file(GLOB files "${stage}/*")
list(SORT files)
foreach(file IN LISTS files ITEMS "${zip}")
    file(SHA256 "${file}" hash)
    get_filename_component(shown "${file}" NAME)
    message(STATUS "  ${hash}  ${shown}")
endforeach()
