# Signs a release with tools/sign-release, with a throwaway certificate, timestamped by a
# throwaway RFC 3161 server on the loopback address (timestamp_server.py, answered by
# `openssl ts -reply`), and checks it as a user would: each program's signature and
# timestamp verify, removing the signature gives back the unsigned program byte for byte,
# and the signed program still starts under Wine. Also checks what the signing step
# refuses: no timestamp, a key or password file that other users can read, a key inside the
# repository, an unreachable time-stamping server, and a signed program without a timestamp
# countersignature.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -DPYTHON=... -DOSSLSIGNCODE=...
#         -DOPENSSL=... -DWINE_EXEC=... -DSTARTER=<program_starts.exe>
#         -DUNSIGNED=<qrestore.exe|thanks.exe|qbank.exe> -P check_signed_release.cmake

cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
    list(APPEND failures "${text}")
endmacro()
macro(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
endmacro()
set(sign_release "${PYTHON}" "${SOURCE_DIR}/tools/sign-release")

# The unsigned release, as the release target makes it.
set(release "${BUILD_DIR}/package-signed")
set(top "quiz-bank-tools-${VERSION}-win64")
set(ENV{QB_RELEASE_DIR} "${release}")
set(ENV{QB_RELEASE_ALLOW_UNCOMMITTED} 1)
run("${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target release)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the release failed:\n${output}")
endif()
set(zip "${release}/${top}.zip")
set(signed_zip "${release}/signed/${top}.zip")

# The keys and the password live outside the repository, in a folder of their own that is
# removed at the end, readable by their owner only.
run(mktemp -d -t qb-signing-XXXXXX)
string(STRIP "${output}" keys)
if(NOT result EQUAL 0 OR NOT IS_DIRECTORY "${keys}")
    message(FATAL_ERROR "no folder for the test keys: ${output}")
endif()
string(RANDOM LENGTH 24 password)
file(WRITE "${keys}/password" "${password}")
run("${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "${keys}/key.pem"
    -out "${keys}/certificate.pem" -subj "/CN=Quiz bank tools test signing"
    -addext "extendedKeyUsage=codeSigning")
if(result EQUAL 0)
    run("${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "${keys}/tsa-key.pem"
        -out "${keys}/tsa-certificate.pem" -subj "/CN=Quiz bank tools test timestamps"
        -addext "extendedKeyUsage=critical,timeStamping")
endif()
if(result EQUAL 0)
    run("${OPENSSL}" pkcs12 -export -inkey "${keys}/key.pem" -in "${keys}/certificate.pem"
        -out "${keys}/signing.p12" -passout "file:${keys}/password")
endif()
if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${keys}")
    message(FATAL_ERROR "openssl could not make the test certificates:\n${output}")
endif()
foreach(file password signing.p12 key.pem tsa-key.pem)
    file(CHMOD "${keys}/${file}" PERMISSIONS OWNER_READ OWNER_WRITE)
endforeach()
file(COPY_FILE "${keys}/signing.p12" "${keys}/open.p12")
file(CHMOD "${keys}/open.p12" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY_FILE "${keys}/password" "${keys}/open-password")
file(CHMOD "${keys}/open-password" PERMISSIONS OWNER_READ OWNER_WRITE WORLD_READ)
file(COPY_FILE "${keys}/signing.p12" "${BUILD_DIR}/inside-the-repository.p12")
file(CHMOD "${BUILD_DIR}/inside-the-repository.p12" PERMISSIONS OWNER_READ OWNER_WRITE)

# The time-stamping server, stopped before the keys go (and ending itself if this test
# ends early).
set(timestamp_server "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/timestamp_server.py")
set(server_folder "${keys}/timestamp-server")
run(${timestamp_server} start --openssl "${OPENSSL}" --cert "${keys}/tsa-certificate.pem"
    --key "${keys}/tsa-key.pem" --folder "${server_folder}")
string(STRIP "${output}" timestamp_url)
if(NOT result EQUAL 0 OR NOT timestamp_url MATCHES "^http://127\\.0\\.0\\.1:[0-9]+/$")
    file(REMOVE_RECURSE "${keys}")
    message(FATAL_ERROR "the time-stamping server did not start:\n${output}")
endif()
macro(stop_timestamp_server)
    execute_process(COMMAND ${timestamp_server} stop --folder "${server_folder}")
endmacro()
set(throwaway_timestamps --timestamp-url "${timestamp_url}")
set(trust --ca-file "${keys}/certificate.pem" --tsa-ca-file "${keys}/tsa-certificate.pem")

# What signing refuses. Each case: a name, the key, the password file, whether it is
# timestamped, and what the refusal says.
set(refusals
    "WithoutATimestamp|signing.p12|password|no|needs a timestamp"
    "KeyReadableByOthers|open.p12|password|yes|signing key .* is readable or writable by other users"
    "PasswordReadableByOthers|signing.p12|open-password|yes|password file .* is readable or writable by other users"
    "KeyInsideTheRepository|../inside|password|yes|signing key lies inside the repository")
foreach(case IN LISTS refusals)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 key)
    list(GET fields 2 password_file)
    list(GET fields 3 timestamped)
    list(GET fields 4 says)
    set(key "${keys}/${key}")
    if(key MATCHES "/\\.\\./inside$")
        set(key "${BUILD_DIR}/inside-the-repository.p12")
    endif()
    set(timestamp "")
    if(timestamped STREQUAL "yes")
        set(timestamp ${throwaway_timestamps})
    endif()
    file(REMOVE "${signed_zip}")
    run(${sign_release} sign --key "${key}" --password-file "${keys}/${password_file}"
        ${timestamp} ${trust} "${zip}")
    if(result EQUAL 0 OR EXISTS "${signed_zip}")
        fail("${name}: signing was not refused:\n${output}")
    elseif(NOT output MATCHES "${says}")
        fail("${name}: refused, but not with '${says}':\n${output}")
    else()
        message(STATUS "${name}: refused")
    endif()
endforeach()
file(REMOVE "${BUILD_DIR}/inside-the-repository.p12")

# A program signed without a timestamp is refused by the check of a signed zip.
set(untimed "${release}/untimed/${top}")
file(REMOVE_RECURSE "${release}/untimed")
file(ARCHIVE_EXTRACT INPUT "${zip}" DESTINATION "${release}/untimed")
run("${OSSLSIGNCODE}" sign -pkcs12 "${keys}/signing.p12" -readpass "${keys}/password"
    -h sha256 -in "${untimed}/qbank.exe" -out "${untimed}/qbank.signed")
file(RENAME "${untimed}/qbank.signed" "${untimed}/qbank.exe")
file(GLOB others "${untimed}/*.exe")
list(REMOVE_ITEM others "${untimed}/qbank.exe")
file(REMOVE ${others})
run("${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=0
    "${PYTHON}" "${SOURCE_DIR}/tools/release_zip.py" "${release}/untimed.zip" "${untimed}")
run(${sign_release} verify ${trust} "${release}/untimed.zip")
if(result EQUAL 0 OR NOT output MATCHES "qbank.exe carries no timestamp countersignature")
    fail("a program signed without a timestamp passed the check:\n${output}")
endif()

# The signing itself, with the password on standard input.
file(REMOVE "${signed_zip}")
execute_process(COMMAND ${sign_release} sign --key "${keys}/signing.p12" --password-file -
        ${throwaway_timestamps} ${trust} "${zip}"
    INPUT_FILE "${keys}/password"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
stop_timestamp_server()
if(NOT result EQUAL 0 OR NOT EXISTS "${signed_zip}")
    file(REMOVE_RECURSE "${keys}")
    message(FATAL_ERROR "signing the release failed:\n${output}")
endif()
string(FIND "${output}" "${password}" at)
if(NOT at EQUAL -1)
    fail("signing printed the password")
endif()
run(${sign_release} verify ${trust} "${signed_zip}")
if(NOT result EQUAL 0)
    fail("the signed zip does not pass the check:\n${output}")
endif()

set(unpacked "${release}/unpacked")
file(REMOVE_RECURSE "${unpacked}")
file(ARCHIVE_EXTRACT INPUT "${signed_zip}" DESTINATION "${unpacked}")
string(REPLACE "|" ";" UNSIGNED "${UNSIGNED}")
foreach(unsigned IN LISTS UNSIGNED)
    get_filename_component(program "${unsigned}" NAME)
    set(signed "${unpacked}/${top}/${program}")
    run("${OSSLSIGNCODE}" verify -CAfile "${keys}/certificate.pem"
        -TSA-CAfile "${keys}/tsa-certificate.pem" -in "${signed}")
    if(NOT result EQUAL 0 OR NOT output MATCHES "(Timestamp time|The signature is timestamped):")
        fail("${program}: the signature or its timestamp does not verify:\n${output}")
        continue()
    endif()
    message(STATUS "${program}: signature and timestamp verified")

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
