/*
 * Gets the executable's path through filledText, which retries with a larger buffer while
 * GetModuleFileNameW truncates.
 */
#include "win32/executable_path.h"

#include "win32/filled_text.h"

namespace win32 {

std::wstring executablePath() {
    return filledText([](wchar_t* buffer, DWORD capacity) {
        return GetModuleFileNameW(nullptr, buffer, capacity);
    });
}

}  // namespace win32
