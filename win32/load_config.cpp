// The program's load configuration: DLLs that the program imports are looked for in the
// system folder only. Imports load before the program's first instruction, so the entry's
// restriction of the DLL search (dll_search.cpp) cannot cover them; this table can.
//
// GNU ld does not point the PE header at the table; tools/set_load_config.py does after the
// link, and the release check reads the flags back.

#include "win32/windows_api.h"

namespace {

constexpr IMAGE_LOAD_CONFIG_DIRECTORY64 loadConfiguration() {
    IMAGE_LOAD_CONFIG_DIRECTORY64 table{};
    table.Size = sizeof table;
    table.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;  // DependentLoadFlags in mingw-w64's headers
    return table;
}

}  // namespace

// The name Windows' linkers give the table. constinit: the loader reads it before any code of
// the program has run.
extern "C" __attribute__((used)) constinit const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used =
    loadConfiguration();
