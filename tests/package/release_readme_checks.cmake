# What the user README of a release must hold, shared by the release zip check and by the
# tests that show it refuses a README without it. It is read in Notepad where the programs
# run, and Notepad before Windows 10 shows a file of bare line feeds as one line.
# Each part: its name, then phrases that must all be there, in any wrapping.
set(QB_README_PARTS
    "the version|Quiz bank tools @VERSION@"
    "where the source is|The source: the commit named in BUILD-INFO.txt"
    "how to open a command prompt in the quiz's folder|A command prompt in the quiz's folder|Open command window here|type cmd and press Enter"
    "what to do when something goes wrong|When something goes wrong|qbank status |qbank check |qbank history |qbank undo 500|keeps no copy of what it drops"
    "what Windows says of an unsigned and of a signed program|Signed or not|Unknown Publisher|Windows protected your PC|its signer as the publisher|Properties, Digital"
    "what the DLL search needs on Windows 7|KB2533623")

# Whether every line of `file` ends in CR LF, the last one too. Read as bytes, since
# file(READ) drops carriage returns.
function(qb_ends_lines_in_crlf file out)
    file(READ "${file}" hex HEX)
    string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
    string(REPLACE "0d 0a " "" bare "${bytes}")
    if(bare MATCHES "(^| )0a " OR NOT bytes MATCHES "0d 0a $")
        set(${out} FALSE PARENT_SCOPE)
    else()
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

# Appends to the caller's `failures` what the README `file` of version `version` lacks.
function(qb_check_readme file version)
    if(NOT EXISTS "${file}")
        list(APPEND failures "the zip has no README.txt")
        set(failures "${failures}" PARENT_SCOPE)
        return()
    endif()
    qb_ends_lines_in_crlf("${file}" crlf)
    if(NOT crlf)
        list(APPEND failures "README.txt has lines that do not end in CR LF")
    endif()
    file(READ "${file}" text)
    # A phrase may be wrapped anywhere.
    string(REGEX REPLACE "[ \r\n]+" " " text "${text}")
    foreach(part IN LISTS QB_README_PARTS)
        string(REPLACE "@VERSION@" "${version}" part "${part}")
        string(REPLACE "|" ";" phrases "${part}")
        list(POP_FRONT phrases what)
        foreach(phrase IN LISTS phrases)
            string(FIND "${text}" "${phrase}" at)
            if(at EQUAL -1)
                list(APPEND failures "README.txt does not say ${what} ('${phrase}')")
                break()
            endif()
        endforeach()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()
