# The release is made from a commit: in a small git repository of its own, the release
# script makes a release of a committed tree and names the commit in BUILD-INFO.txt (also
# where git would not read a checkout owned by another user, which git's own test switch
# stands in for), refuses
# uncommitted changes unless told to allow them for a test (and then says so in
# BUILD-INFO.txt), refuses a tree that is not a git checkout, and refuses to run with a
# signing password in its environment.
#   cmake -DSOURCE_DIR=<the project> -DPYTHON=... -DWORK_DIR=... -P check_release_refusals.cmake
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
    list(APPEND failures "${text}")
endmacro()
macro(git)
    execute_process(COMMAND git -c user.name=Tester -c user.email=tester@example.org
                            -C "${repo}" ${ARGN}
        RESULT_VARIABLE git_result OUTPUT_VARIABLE git_output ERROR_VARIABLE git_output)
    if(NOT git_result EQUAL 0)
        message(FATAL_ERROR "git ${ARGN}: ${git_output}")
    endif()
endmacro()

file(REMOVE_RECURSE "${WORK_DIR}")
set(repo "${WORK_DIR}/repository")
file(MAKE_DIRECTORY "${repo}/tools")
file(COPY "${SOURCE_DIR}/tools/release_zip.py" DESTINATION "${repo}/tools")
file(WRITE "${repo}/program.exe" "MZ not really a program")
file(WRITE "${repo}/README.txt" "read me")
file(WRITE "${repo}/NOTICES.txt" "notices")
git(init -q)
git(add -A)
git(commit -q -m "the release's sources")
git(rev-parse HEAD)
string(STRIP "${git_output}" commit)

# Each case: a name, the environment, whether a git checkout, what happens (made|refused),
# and what the output or BUILD-INFO.txt must show.
set(cases
    "Committed||yes|made|commit: ${commit}\n"
    "CheckoutOfAnotherUser|GIT_TEST_ASSUME_DIFFERENT_OWNER=1|yes|made|commit: ${commit}\n"
    "Uncommitted||no-commit|refused|the tree has uncommitted changes"
    "UncommittedAllowedForATest|QB_RELEASE_ALLOW_UNCOMMITTED=1|no-commit|made|commit: ${commit} with uncommitted changes"
    "NotAGitCheckout||not-git|refused|is not a git checkout"
    "SigningPasswordInTheEnvironment|QB_SIGN_PASSWORD=secret|yes|refused|QB_SIGN_PASSWORD is set")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 environment)
    list(GET fields 2 checkout)
    list(GET fields 3 expected)
    list(GET fields 4 shows)
    set(source "${repo}")
    if(checkout STREQUAL "no-commit")
        file(WRITE "${repo}/README.txt" "read me, changed")
    elseif(checkout STREQUAL "not-git")
        set(source "${WORK_DIR}/plain")
        file(REMOVE_RECURSE "${source}")
        file(COPY "${repo}/tools" DESTINATION "${source}")
    endif()
    set(output_dir "${WORK_DIR}/${name}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env --unset=QB_RELEASE_ALLOW_UNCOMMITTED
                --unset=QB_SIGN_PASSWORD --unset=QB_RELEASE_DIR SOURCE_DATE_EPOCH= ${environment}
                "${CMAKE_COMMAND}" -DSOURCE_DIR=${source} -DOUTPUT_DIR=${output_dir}
                -DVERSION=9.8.7 -DPROGRAMS=${repo}/program.exe -DREADME=${repo}/README.txt
                -DNOTICES=${repo}/NOTICES.txt
                -DPYTHON=${PYTHON} -DOFFER_SITE=http://www.example.com -DBANNERS=committed
                -P "${SOURCE_DIR}/cmake/release.cmake"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    git(checkout -q -- README.txt)
    # CMake wraps long messages.
    string(REGEX REPLACE "[ \n]+" " " output "${output}")
    set(info "${output_dir}/quiz-bank-tools-9.8.7-win64/BUILD-INFO.txt")
    if(expected STREQUAL "refused")
        if(result EQUAL 0)
            fail("${name}: the release was made:\n${output}")
        elseif(NOT output MATCHES "${shows}")
            fail("${name}: refused, but not with '${shows}':\n${output}")
        endif()
        continue()
    endif()
    if(NOT result EQUAL 0 OR NOT EXISTS "${info}")
        fail("${name}: the release was not made:\n${output}")
        continue()
    endif()
    file(READ "${info}" text)
    string(FIND "${text}" "${shows}" at)
    if(at EQUAL -1)
        fail("${name}: BUILD-INFO.txt does not show '${shows}':\n${text}")
    endif()
    message(STATUS "${name}: made; BUILD-INFO.txt shows '${shows}'")
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "release refusals:\n  ${text}")
endif()
