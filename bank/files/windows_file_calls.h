#pragma once
// Windows: the layer's calls (file_calls.h) made of the Win32 calls of windows/windows_calls.h.
// Portable, so that it also runs natively over a file system in memory.

#include "bank/files/file_calls.h"
#include "bank/windows/windows_calls.h"

namespace bank::windows {

// The layer's calls made of `calls`.
FileCalls fileCallsOver(WindowsCalls calls);

}  // namespace bank::windows
