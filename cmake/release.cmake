# Makes the release: the three programs and the user README in one folder, signed with
# Authenticode when a certificate is configured, packed into a zip that is the same bytes
# for the same commit wherever and whenever it is built.
#
#   cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DVERSION=... -DPROGRAMS=a.exe|b.exe
#         -DREADME=... -DPYTHON=... [-DOSSLSIGNCODE=...] -P release.cmake
#
# Environment:
#   QB_RELEASE_DIR           where the release goes instead of OUTPUT_DIR
#   SOURCE_DATE_EPOCH        the time given to every zip entry; default: the commit's time
#   QB_SIGN_PKCS12           a PKCS#12 file with the signing key and certificate; unset: the
#                            release is unsigned
#   QB_SIGN_PASSWORD_FILE    a file holding its password, or
#   QB_SIGN_PASSWORD         the password itself
#   QB_SIGN_TIMESTAMP_URL    a time-stamping server (optional)
# The key and the password file must lie outside the repository, so that neither can be
# committed; the password is handed to osslsigncode on its standard input, never on a
# command line where other users could read it.

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
if(DEFINED ENV{QB_RELEASE_DIR})
    set(OUTPUT_DIR "$ENV{QB_RELEASE_DIR}")
endif()
set(name "quiz-bank-tools-${VERSION}-win64")
set(stage "${OUTPUT_DIR}/${name}")
set(zip "${OUTPUT_DIR}/${name}.zip")

if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
        RESULT_VARIABLE result OUTPUT_VARIABLE epoch ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "release: not a git checkout; set SOURCE_DATE_EPOCH to the "
                            "commit's time (seconds since 1970)")
    endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "release: SOURCE_DATE_EPOCH must be seconds since 1970, not '${epoch}'")
endif()

file(REMOVE_RECURSE "${stage}")
file(REMOVE "${zip}")
file(MAKE_DIRECTORY "${stage}")
foreach(program IN LISTS PROGRAMS)
    file(COPY "${program}" DESTINATION "${stage}")
endforeach()
file(COPY_FILE "${README}" "${stage}/README.txt")

# --- Signing -----------------------------------------------------------------------------
function(refuse_inside_repository file what)
    file(REAL_PATH "${file}" real)
    file(REAL_PATH "${SOURCE_DIR}" source)
    string(FIND "${real}/" "${source}/" at)
    if(at EQUAL 0)
        message(FATAL_ERROR "release: the ${what} lies inside the repository (${file}); "
                            "keep it outside, where it cannot be committed")
    endif()
endfunction()

if(DEFINED ENV{QB_SIGN_PKCS12} AND NOT "$ENV{QB_SIGN_PKCS12}" STREQUAL "")
    set(key "$ENV{QB_SIGN_PKCS12}")
    if(NOT EXISTS "${key}")
        message(FATAL_ERROR "release: QB_SIGN_PKCS12 names no file: ${key}")
    endif()
    if(NOT OSSLSIGNCODE)
        message(FATAL_ERROR "release: osslsigncode is needed to sign; run tools/setup")
    endif()
    refuse_inside_repository("${key}" "signing key")
    if(DEFINED ENV{QB_SIGN_PASSWORD_FILE})
        refuse_inside_repository("$ENV{QB_SIGN_PASSWORD_FILE}" "password file")
        set(password_source cat "$ENV{QB_SIGN_PASSWORD_FILE}")
    elseif(DEFINED ENV{QB_SIGN_PASSWORD})
        set(password_source printenv QB_SIGN_PASSWORD)
    else()
        message(FATAL_ERROR "release: set QB_SIGN_PASSWORD_FILE or QB_SIGN_PASSWORD for ${key}")
    endif()
    set(timestamp "")
    if(DEFINED ENV{QB_SIGN_TIMESTAMP_URL})
        set(timestamp -ts "$ENV{QB_SIGN_TIMESTAMP_URL}")
    endif()
    foreach(program IN LISTS PROGRAMS)
        get_filename_component(file "${program}" NAME)
        set(unsigned "${stage}/${file}")
        execute_process(
            COMMAND ${password_source}
            COMMAND "${OSSLSIGNCODE}" sign -pkcs12 "${key}" -readpass /dev/stdin -h sha256
                    -n "Quiz bank tools" ${timestamp} -in "${unsigned}" -out "${unsigned}.signed"
            RESULTS_VARIABLE results OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT results STREQUAL "0;0")
            file(REMOVE "${unsigned}.signed")
            message(FATAL_ERROR "release: signing ${file} failed:\n${output}")
        endif()
        file(RENAME "${unsigned}.signed" "${unsigned}")
    endforeach()
    set(signing "signed with Authenticode (${key})")
else()
    set(signing "UNSIGNED: no certificate configured (set QB_SIGN_PKCS12 to sign)")
endif()

# --- The zip -------------------------------------------------------------------------------
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/release_zip.py" "${zip}" "${stage}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "release: packing ${zip} failed")
endif()

message(STATUS "release: ${zip}")
message(STATUS "release: ${signing}")
file(GLOB files "${stage}/*")
list(SORT files)
foreach(file IN LISTS files ITEMS "${zip}")
    file(SHA256 "${file}" hash)
    get_filename_component(shown "${file}" NAME)
    message(STATUS "  ${hash}  ${shown}")
endforeach()
