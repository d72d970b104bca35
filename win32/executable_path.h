#pragma once
// The full path of the running program's file.

#include <string>

namespace win32 {

// Empty when the system cannot tell it.
std::wstring executablePath();

}  // namespace win32
