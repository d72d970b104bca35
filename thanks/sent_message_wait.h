#pragma once
// A wait for a handle that still answers other threads and processes: messages sent to this
// thread's windows, and calls into this thread's COM objects. A program that ends by
// broadcasting (SendMessage to every top-level window, e.g. WM_SETTINGCHANGE) would otherwise
// hang on the very window that waits for it, and so would shutdown queries and screen
// readers (whose questions to a window's accessible object reach its apartment as messages
// posted to COM's own window). Every other posted message, input and painting are left in
// the queue: the window stays frozen as if the thread were blocked.

#include "win32/windows_api.h"

namespace thanks {

// As WaitForSingleObject: WAIT_OBJECT_0, WAIT_ABANDONED_0, WAIT_TIMEOUT or WAIT_FAILED.
DWORD waitAnsweringSentMessages(HANDLE handle, DWORD milliseconds);

}  // namespace thanks
