# Checks of one program of the release, shared by the release zip check and by the tests
# that show the check refuses a bad program. Each function appends its findings to the
# caller's list `failures`.

# Windows maps these from its KnownDLLs section, never from a folder search: only they may
# be imported, since imports are loaded before the program's first instruction and no
# restriction of the search can cover them. Everything else (UxTheme, VERSION,
# WindowsCodecs, comctl32, ...) must be loaded at run time, by name, after the restriction.
set(QB_KNOWN_DLLS
    advapi32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll
    oleaut32.dll shell32.dll shlwapi.dll user32.dll ws2_32.dll)

# The most bytes each program may have: a stray <iostream> or <filesystem> grows a program
# by far more than its ordinary changes do. The windows carry their own face (43 KB, with
# its licence) and still fit their first ceilings; qbank carries zlib (72 KB) for .xlsx
# files, the workbook's number formats (with the C library's exact strtod), the history,
# diff and undo commands, and the whole bank's export, diff and import with the journaled
# commit of several levels and its recovery (about 70 KB), and the table of what spreadsheets
# make of typed texts in two locales (about 22 KB), and the Windows file layer made of a table
# of Win32 calls, so that the crash explorer runs its real logic (about 18 KB), and the
# content lint, the history's own numbers with its whole copies and their clean-up, the
# writers' plan check and the console's code pages (about 80 KB together), the command line
# in its layer libraries over one command table (788480 bytes then), and the add command with
# a pack's columns, its numbering and its checks against the bank (about 38 KB more: 827392
# bytes), in 832 KiB.
set(QB_SIZE_CEILINGS "qbank.exe=851968" "qrestore.exe=327680" "thanks.exe=491520")

# The DLLs a program imports and the functions it takes from each: `objdump -p` lists each
# import as "DLL Name: X" followed by its member names.
function(qb_imports objdump exe out_dlls out_kernel32)
    execute_process(COMMAND "${objdump}" -p "${exe}" OUTPUT_VARIABLE headers RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        set(${out_dlls} "unreadable" PARENT_SCOPE)
        return()
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+(\n\t[^\n]*)*" blocks "${headers}")
    set(dlls "")
    set(kernel32 "")
    foreach(block IN LISTS blocks)
        string(REGEX MATCH "DLL Name: ([^\n]+)" ignored "${block}")
        string(STRIP "${CMAKE_MATCH_1}" dll)
        list(APPEND dlls "${dll}")
        string(TOLOWER "${dll}" dll_lower)
        if(dll_lower STREQUAL "kernel32.dll")
            string(REGEX MATCHALL "\n\t[0-9a-f]+\t +[0-9]+ +[A-Za-z0-9_]+" members "${block}")
            foreach(member IN LISTS members)
                string(REGEX REPLACE ".* " "" member "${member}")
                list(APPEND kernel32 "${member}")
            endforeach()
        endif()
    endforeach()
    set(${out_dlls} "${dlls}" PARENT_SCOPE)
    set(${out_kernel32} "${kernel32}" PARENT_SCOPE)
endfunction()

# The program imports only known DLLs and restricts its DLL search. That it restricts is
# read from its imports and its bytes: SetDllDirectoryW imported from kernel32, and
# SetDefaultDllDirectories looked up by name, never imported, since a Windows 7 without its
# 2011 loader update lacks it and would refuse to start a program importing it. That the
# entry makes the calls first, and that they keep a planted DLL out, is shown by running the
# programs (tests/win32).
function(qb_check_dll_search objdump exe name)
    qb_imports("${objdump}" "${exe}" dlls kernel32)
    if(dlls STREQUAL "unreadable")
        list(APPEND failures "${name}: objdump cannot read it")
        set(failures "${failures}" PARENT_SCOPE)
        return()
    endif()
    if(NOT dlls)
        list(APPEND failures "${name}: no imports found")
    endif()
    foreach(dll IN LISTS dlls)
        string(TOLOWER "${dll}" dll_lower)
        if(NOT dll_lower IN_LIST QB_KNOWN_DLLS)
            list(APPEND failures "${name} imports ${dll}, which is not one of Windows' known DLLs")
        endif()
    endforeach()
    if(NOT "SetDllDirectoryW" IN_LIST kernel32)
        list(APPEND failures
             "${name} does not restrict its DLL search (no SetDllDirectoryW from kernel32)")
    endif()
    if("SetDefaultDllDirectories" IN_LIST kernel32)
        list(APPEND failures "${name} imports SetDefaultDllDirectories, which a Windows 7 without KB2533623 lacks: it would not start there")
    else()
        file(STRINGS "${exe}" lookups REGEX "SetDefaultDllDirectories" LIMIT_COUNT 1)
        if(NOT lookups)
            list(APPEND failures
                 "${name} does not restrict its DLL search (SetDefaultDllDirectories is never looked up)")
        endif()
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# What the program's own bytes must show (tests/package/check_program_file.py): a manifest
# asking to run as the invoker and naming the supported systems and the project's version,
# DependentLoadFlags that load imports from the system folder only, and, for a program of the
# release, a size under its ceiling (or under `most`, when given).
function(qb_check_program_file python exe name version most)
    if(most STREQUAL "")
        foreach(ceiling IN LISTS QB_SIZE_CEILINGS)
            if(ceiling MATCHES "^${name}=([0-9]+)$")
                set(most "${CMAKE_MATCH_1}")
            endif()
        endforeach()
    endif()
    execute_process(
        COMMAND "${python}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_program_file.py"
                "${exe}" "${name}" "${version}" "${most}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        string(STRIP "${output}" output)
        string(REPLACE "\n" ";" lines "${output}")
        list(APPEND failures ${lines})
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()
