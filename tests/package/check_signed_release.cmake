# Signs a release with tools/sign-release, with a throwaway certificate, timestamped by a
# throwaway RFC 3161 server on the loopback address (timestamp_server.py, answered by
# `openssl ts -reply`) named after one that no longer answers, and checks it as a user
# would: each program's signature and timestamp verify, the build info says it is signed,
# removing the signature gives back the unsigned program byte for byte, and the signed
# program still starts under Wine. Also checks what the signing step refuses: no timestamp,
# a key or password file that other users can read, a key inside the repository, no
# time-stamping server that answers (leaving no signed zip where the earlier one was, and
# keeping that one), and a signed program without a timestamp countersignature.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -DPYTHON=... -DOSSLSIGNCODE=...
#         -DOPENSSL=... -DWINE_EXEC=... -DSTARTER=<program_starts.exe>
#         -DUNSIGNED=<qrestore.exe|thanks.exe|qbank.exe> -P check_signed_release.cmake

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/release_readme_checks.cmake")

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
# A server that has gone: its port answers no more.
run(${timestamp_server} start --openssl "${OPENSSL}" --cert "${keys}/tsa-certificate.pem"
    --key "${keys}/tsa-key.pem" --folder "${keys}/gone-server")
string(STRIP "${output}" gone_url)
execute_process(COMMAND ${timestamp_server} stop --folder "${keys}/gone-server")
# Servers are tried in turn: the one that has gone first, then the one that answers. The
# last one named has gone too, so the signing goes through only when an earlier one counts.
set(throwaway_timestamps --timestamp-url "${gone_url}" --timestamp-url "${timestamp_url}"
    --timestamp-url "${gone_url}")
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
if(NOT result EQUAL 0 OR NOT EXISTS "${signed_zip}")
    stop_timestamp_server()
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
file(READ "${unpacked}/${top}/BUILD-INFO.txt" info)
if(info MATCHES "unsigned build" OR NOT info MATCHES "\nsignature: Authenticode [^\n]*timestamped")
    fail("the signed zip's BUILD-INFO.txt does not say that it is signed:\n${info}")
endif()
# It names the signer as Windows shows the publisher: the certificate's subject, not the
# name of the key's file on the signing machine.
if(NOT info MATCHES "\nsignature: Authenticode by [^\n]*CN ?= ?Quiz bank tools test signing"
   OR info MATCHES "signing\\.p12")
    fail("the signed zip's BUILD-INFO.txt does not name the signer's subject:\n${info}")
endif()
qb_ends_lines_in_crlf("${unpacked}/${top}/BUILD-INFO.txt" crlf)
if(NOT crlf)
    fail("the signed zip's BUILD-INFO.txt lost its CR LF line ends")
endif()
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

# An offline signing machine: the certificate comes from an authority whose revocation list
# lies at an address that does not answer, and the list is given as a file. A current list
# lets the signing through; one that revokes the certificate stops it, said plainly.
set(ca "${keys}/authority")
file(MAKE_DIRECTORY "${ca}")
file(WRITE "${ca}/index.txt" "")
file(WRITE "${ca}/crlnumber" "01\n")
file(WRITE "${ca}/ca.cnf" "[ca]\ndefault_ca = throwaway\n[throwaway]\ndatabase = ${ca}/index.txt
crlnumber = ${ca}/crlnumber\ndefault_md = sha256\ndefault_crl_days = 2
[signer]\nextendedKeyUsage = codeSigning\ncrlDistributionPoints = URI:${gone_url}ca.crl\n")
set(openssl_ca "${OPENSSL}" ca -config "${ca}/ca.cnf" -cert "${ca}/ca.pem" -keyfile "${ca}/ca-key.pem")
run("${OPENSSL}" req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "${ca}/ca-key.pem"
    -out "${ca}/ca.pem" -subj "/CN=Quiz bank tools test authority"
    -addext "basicConstraints=critical,CA:true" -addext "keyUsage=critical,keyCertSign,cRLSign")
set(steps_output "${output}")
if(result EQUAL 0)
    run("${OPENSSL}" req -newkey rsa:2048 -nodes -keyout "${ca}/signer-key.pem"
        -out "${ca}/signer.csr" -subj "/CN=Quiz bank tools test offline signer")
    string(APPEND steps_output "${output}")
endif()
if(result EQUAL 0)
    run("${OPENSSL}" x509 -req -in "${ca}/signer.csr" -CA "${ca}/ca.pem" -CAkey "${ca}/ca-key.pem"
        -CAcreateserial -days 2 -out "${ca}/signer.pem" -extfile "${ca}/ca.cnf" -extensions signer)
    string(APPEND steps_output "${output}")
endif()
if(result EQUAL 0)
    run("${OPENSSL}" pkcs12 -export -inkey "${ca}/signer-key.pem" -in "${ca}/signer.pem"
        -certfile "${ca}/ca.pem" -out "${ca}/offline.p12" -passout "file:${keys}/password")
    string(APPEND steps_output "${output}")
endif()
if(result EQUAL 0)
    run(${openssl_ca} -gencrl -out "${ca}/current.crl")
    string(APPEND steps_output "${output}")
endif()
if(result EQUAL 0)
    run(${openssl_ca} -revoke "${ca}/signer.pem")
    string(APPEND steps_output "${output}")
endif()
if(result EQUAL 0)
    run(${openssl_ca} -gencrl -out "${ca}/revoking.crl")
    string(APPEND steps_output "${output}")
endif()
if(NOT result EQUAL 0)
    fail("openssl could not make the offline signer's authority:\n${steps_output}")
else()
    file(CHMOD "${ca}/offline.p12" PERMISSIONS OWNER_READ OWNER_WRITE)
    # Each case: a name, the revocation list given, whether the signing goes through, and
    # what it says. The last one leaves a signed zip for the case below.
    set(offline_cases
        "ListThatRevokesTheSigner|revoking.crl|refused|the signature does not verify \\(a certificate is revoked"
        "CurrentList|current.crl|signed|signed with Authenticode")
    foreach(case IN LISTS offline_cases)
        string(REPLACE "|" ";" fields "${case}")
        list(GET fields 0 name)
        list(GET fields 1 list)
        list(GET fields 2 expected)
        list(GET fields 3 says)
        file(REMOVE "${signed_zip}")
        run(${sign_release} sign --key "${ca}/offline.p12" --password-file "${keys}/password"
            --timestamp-url "${timestamp_url}" --ca-file "${ca}/ca.pem"
            --tsa-ca-file "${keys}/tsa-certificate.pem" --crl-file "${ca}/${list}" "${zip}")
        if(expected STREQUAL "signed" AND (NOT result EQUAL 0 OR NOT EXISTS "${signed_zip}"))
            fail("Offline${name}: not signed:\n${output}")
        elseif(expected STREQUAL "refused" AND (result EQUAL 0 OR EXISTS "${signed_zip}"))
            fail("Offline${name}: signed:\n${output}")
        elseif(NOT output MATCHES "${says}")
            fail("Offline${name}: does not say '${says}':\n${output}")
        else()
            message(STATUS "Offline${name}: ${expected}")
        endif()
    endforeach()
endif()
stop_timestamp_server()

# No time-stamping server answers: signing fails, says so first, and leaves no signed zip
# where the earlier one was; the earlier one is kept under another name, whole.
if(NOT EXISTS "${signed_zip}")
    file(COPY_FILE "${zip}" "${signed_zip}")  # stands in for a signed zip of an earlier run
endif()
file(SHA256 "${signed_zip}" earlier_hash)
file(GLOB earlier_kept "${release}/signed/${top}.zip.earlier-*")
if(earlier_kept)
    file(REMOVE ${earlier_kept})
endif()
run(${sign_release} sign --key "${keys}/signing.p12" --password-file "${keys}/password"
    ${throwaway_timestamps} ${trust} "${zip}")
file(GLOB earlier_kept "${release}/signed/${top}.zip.earlier-*")
if(result EQUAL 0 OR NOT output MATCHES "signing [a-z]+\\.exe failed: no time-stamping server answered")
    fail("signing without a server that answers was not refused plainly:\n${output}")
endif()
# With the reason that osslsigncode was given: the stopped server refuses connections.
if(NOT output MATCHES "\n  Connection refused[^\n]*127\\.0\\.0\\.1")
    fail("signing without a server that answers does not say why:\n${output}")
endif()
if(EXISTS "${signed_zip}")
    fail("a failed signing left a signed zip at ${signed_zip}")
endif()
list(LENGTH earlier_kept kept)
if(NOT kept EQUAL 1)
    fail("the earlier signed zip was not kept under another name: [${earlier_kept}]")
else()
    file(SHA256 "${earlier_kept}" kept_hash)
    if(NOT kept_hash STREQUAL earlier_hash)
        fail("the earlier signed zip kept as ${earlier_kept} is not what it was")
    endif()
endif()
file(REMOVE_RECURSE "${keys}")

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "signed release:\n  ${text}")
endif()
