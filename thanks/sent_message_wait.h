#pragma once
// A wait for a handle that still answers messages sent to this thread's windows from other
// threads and processes. A program that ends by broadcasting (SendMessage to every top-level
// window, e.g. WM_SETTINGCHANGE) would otherwise hang on the very window that waits for it,
// and so would screen readers and shutdown queries. Posted messages, input and painting are
// left in the queue: the window stays frozen as if the thread were blocked.

#include "win32/windows_api.h"

namespace thanks {

// As WaitForSingleObject: WAIT_OBJECT_0, WAIT_ABANDONED_0, WAIT_TIMEOUT or WAIT_FAILED.
DWORD waitAnsweringSentMessages(HANDLE handle, DWORD milliseconds);

}  // namespace thanks
