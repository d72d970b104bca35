# Makes the unsigned release: the three programs, the user README and a build-info file in one
# folder, packed into a zip that is the same bytes for the same commit wherever and whenever
# it is built. Signing is a step of its own, after the build (tools/sign-release); the signed
# zip is not reproducible, since each signature carries its time.
#
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DVERSION=... -DPROGRAMS=a.exe|b.exe
#         -DREADME=... -DPYTHON=... -DOFFER_SITE=... -DBANNERS=committed|drawn
#         -P release.cmake
#
# Environment:
#   QB_RELEASE_DIR                 where the release goes instead of OUTPUT_DIR
#   SOURCE_DATE_EPOCH              the time given to every zip entry; default: the commit's
#   QB_RELEASE_ALLOW_UNCOMMITTED=1 makes a release of a tree with uncommitted changes (for
#                                  tests of the release); the build-info file says so
# A release is made from a commit: a tree with uncommitted changes is refused, since nobody
# could rebuild it. The build-info file names the commit, the time and the Debian packages
# whose versions decide the bytes, so that a later rebuild knows what to install.

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
if(DEFINED ENV{QB_RELEASE_DIR})
    set(OUTPUT_DIR "$ENV{QB_RELEASE_DIR}")
endif()
set(name "quiz-bank-tools-${VERSION}-win64")
set(stage "${OUTPUT_DIR}/${name}")
set(zip "${OUTPUT_DIR}/${name}.zip")

# The password of a signing key in the environment reaches every compiler and script of the
# build; signing takes it from a file or standard input, after the build.
if(DEFINED ENV{QB_SIGN_PASSWORD})
    message(FATAL_ERROR "release: QB_SIGN_PASSWORD is set, and a password in the environment "
                        "reaches every program of the build. Unset it, build, then sign with "
                        "tools/sign-release, which reads the password from a file or standard input")
endif()

# --- The commit --------------------------------------------------------------------------
set(allow_uncommitted "$ENV{QB_RELEASE_ALLOW_UNCOMMITTED}")
# The sources must be a checkout of their own, not a folder inside another repository.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --show-toplevel
    RESULT_VARIABLE result OUTPUT_VARIABLE top ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(result EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(NOT top STREQUAL source)
        set(result 1)
    endif()
endif()
if(result EQUAL 0)
    execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --verify HEAD
        RESULT_VARIABLE result OUTPUT_VARIABLE commit ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(result EQUAL 0)
    execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=normal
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
    execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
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

# --- The build-info file -------------------------------------------------------------------
# The Debian packages whose versions decide the bytes: compiler and runtime, headers and
# import libraries, linker and strip, the build's generators, and the packer with its zlib.
set(packages
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime
    mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 cmake python3 python3.11 zlib1g)
if(BANNERS STREQUAL "drawn")
    # Banners drawn at build time for another offer site: the drawing's inputs too.
    list(APPEND packages python3-pil libfreetype6 fonts-liberation2)
    set(banner_line "drawn at build time by tools/draw_banner.py")
else()
    set(banner_line "the committed drawings (thanks/banners)")
endif()
set(package_lines "")
foreach(package IN LISTS packages)
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
        RESULT_VARIABLE result OUTPUT_VARIABLE package_version ERROR_QUIET)
    if(NOT result EQUAL 0 OR package_version STREQUAL "")
        message(FATAL_ERROR "release: dpkg-query does not know ${package}, and the release is built "
                            "on Debian 12 with tools/setup's packages")
    endif()
    string(APPEND package_lines "  ${package} ${package_version}\n")
endforeach()
set(system "unknown")
if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release pretty REGEX "^PRETTY_NAME=")
    string(REGEX REPLACE "^PRETTY_NAME=\"?([^\"]*)\"?$" "\\1" system "${pretty}")
endif()

file(REMOVE_RECURSE "${stage}")
file(REMOVE "${zip}")
file(MAKE_DIRECTORY "${stage}")
foreach(program IN LISTS PROGRAMS)
    file(COPY "${program}" DESTINATION "${stage}")
endforeach()
file(COPY_FILE "${README}" "${stage}/README.txt")
file(WRITE "${stage}/BUILD-INFO.txt" "Quiz bank tools ${VERSION} for Windows (64-bit), unsigned build
commit: ${commit}
SOURCE_DATE_EPOCH: ${epoch}
offer site: ${OFFER_SITE}
banners: ${banner_line}
system: ${system}
packages:
${package_lines}
To rebuild: check out the commit on Debian 12, run tools/setup, install these versions if
they differ, then
  cmake --preset windows -DQB_BUILD_TESTS=OFF && cmake --build build/windows --target release
")

# --- The zip -------------------------------------------------------------------------------
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/release_zip.py" "${zip}" "${stage}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "release: packing ${zip} failed")
endif()

message(STATUS "release: ${zip}")
message(STATUS "release: commit ${commit}")
message(STATUS "release: UNSIGNED (tools/sign-release signs it)")
file(GLOB files "${stage}/*")
list(SORT files)
foreach(file IN LISTS files ITEMS "${zip}")
    file(SHA256 "${file}" hash)
    get_filename_component(shown "${file}" NAME)
    message(STATUS "  ${hash}  ${shown}")
endforeach()
