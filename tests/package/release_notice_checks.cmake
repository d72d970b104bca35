# The notices a release owes to the code and data its programs carry, shared by the release
# zip check and by the tests that show it refuses a zip without one. Each notice: its name,
# then phrases of its own text that must all be there (a heading alone is not the notice).
set(QB_REQUIRED_NOTICES
    "the DejaVu Sans Condensed face (Bitstream Vera licence)|Copyright (c) 2003 by Bitstream, Inc.|DejaVu changes are in public domain.|of the fonts accompanying this license (\"Fonts\") and associated|be included in all copies of one or more of the Font Software typefaces."
    "zlib|Copyright: 1995-2022 Jean-loup Gailly and Mark Adler|1. The origin of this software must not be misrepresented; you must not"
    "the mingw-w64 runtime|Copyright: 2009-2016 the mingw-w64 project|2. Redistributions in binary form must reproduce the accompanying|Copyright: 1997-2001 Lucent Technologies"
    "libstdc++ and libgcc (GPL 3 with the GCC Runtime Library Exception)|GCC RUNTIME LIBRARY EXCEPTION|Version 3.1, 31 March 2009|You have permission to propagate a work of Target Code formed by|GNU GENERAL PUBLIC LICENSE|Version 3, 29 June 2007|TERMS AND CONDITIONS")

# Appends to the caller's `failures` each required notice that `file` lacks.
function(qb_check_notices file name)
    if(NOT EXISTS "${file}")
        list(APPEND failures "the zip has no ${name}")
        set(failures "${failures}" PARENT_SCOPE)
        return()
    endif()
    file(READ "${file}" text)
    foreach(notice IN LISTS QB_REQUIRED_NOTICES)
        string(REPLACE "|" ";" phrases "${notice}")
        list(POP_FRONT phrases what)
        foreach(phrase IN LISTS phrases)
            string(FIND "${text}" "${phrase}" at)
            if(at EQUAL -1)
                list(APPEND failures "${name} lacks the notice of ${what} ('${phrase}')")
                break()
            endif()
        endforeach()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()
