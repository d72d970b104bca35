# Signs a release with a throwaway self-signed certificate, as the release target does with
# a real one, and checks each program: the signature verifies against that certificate,
# removing it gives back the unsigned program byte for byte, and the signed program still
# starts under Wine.
#   cmake -DBUILD_DIR=... -DVERSION=... -DOSSLSIGNCODE=... -DOPENSSL=... -DWINE_EXEC=...
#         -DSTARTER=<program_starts.exe> -DUNSIGNED=<qrestore.exe|thanks.exe|qbank.exe>
#         -P check_signed_release.cmake

cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
    list(APPEND failures "${text}")
endmacro()
macro(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
endmacro()

# The key and its password live outside the repository, in a folder of their own that is
# removed at the end.
run(mktemp -d -t qb-signing-XXXXXX)
string(STRIP "${output}" keys)
if(NOT result EQUAL 0 OR NOT IS_DIRECTORY "${keys}")
    message(FATAL_ERROR "no folder for the test key: ${output}")
endif()
string(RANDOM LENGTH 24 password)
file(WRITE "${keys}/password" "${password}")
run("${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "${keys}/key.pem"
    -out "${keys}/certificate.pem" -subj "/CN=Quiz bank tools test signing"
    -addext "extendedKeyUsage=codeSigning")
if(result EQUAL 0)
    run("${OPENSSL}" pkcs12 -export -inkey "${keys}/key.pem" -in "${keys}/certificate.pem"
        -out "${keys}/signing.p12" -passout "file:${keys}/password")
endif()
if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${keys}")
    message(FATAL_ERROR "openssl could not make the test certificate:\n${output}")
endif()

set(release "${BUILD_DIR}/package-signed")
set(ENV{QB_RELEASE_DIR} "${release}")
set(ENV{QB_SIGN_PKCS12} "${keys}/signing.p12")
set(ENV{QB_SIGN_PASSWORD_FILE} "${keys}/password")
unset(ENV{QB_SIGN_PASSWORD})
run("${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target release)
if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${keys}")
    message(FATAL_ERROR "the signed release failed:\n${output}")
endif()
string(FIND "${output}" "${password}" at)
if(NOT at EQUAL -1)
    fail("the release printed the signing password")
endif()
if(NOT output MATCHES "release: signed with Authenticode")
    fail("the release does not say that it is signed:\n${output}")
endif()

set(top "quiz-bank-tools-${VERSION}-win64")
set(unpacked "${release}/unpacked")
file(REMOVE_RECURSE "${unpacked}")
file(ARCHIVE_EXTRACT INPUT "${release}/${top}.zip" DESTINATION "${unpacked}")

string(REPLACE "|" ";" UNSIGNED "${UNSIGNED}")
foreach(unsigned IN LISTS UNSIGNED)
    get_filename_component(program "${unsigned}" NAME)
    set(signed "${unpacked}/${top}/${program}")
    run("${OSSLSIGNCODE}" verify -CAfile "${keys}/certificate.pem" -in "${signed}")
    if(NOT result EQUAL 0)
        fail("${program}: the signature does not verify:\n${output}")
        continue()
    endif()
    message(STATUS "${program}: signature verified")

    # What the README tells users to do: without its signature the program is the unsigned,
    # reproducible build.
    run("${OSSLSIGNCODE}" remove-signature -in "${signed}" -out "${signed}.unsigned")
    file(SHA256 "${unsigned}" expected)
    if(EXISTS "${signed}.unsigned")
        file(SHA256 "${signed}.unsigned" stripped)
    else()
        set(stripped "none: ${output}")
    endif()
    if(NOT stripped STREQUAL expected)
        fail("${program}: without its signature it is not the unsigned build (${stripped})")
    endif()

    if(program STREQUAL "qbank.exe")
        run("${WINE_EXEC}" "${STARTER}" "${signed}" --version)
    else()
        run("${WINE_EXEC}" "${STARTER}" "${signed}")
    endif()
    if(NOT result EQUAL 0)
        fail("${program}: signed, it does not start under Wine: ${output}")
    endif()
endforeach()
file(REMOVE_RECURSE "${keys}")

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "signed release:\n  ${text}")
endif()
