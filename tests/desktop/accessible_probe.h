#pragma once
// What assistive technology learns of another program's window: the window's client object,
// asked through AccessibleObjectFromWindow as a screen reader asks it.

#include <optional>
#include <string>

#include "win32/windows_api.h"

namespace desktoptest {

struct AccessibleView {
    long role = 0;  // ROLE_SYSTEM_...
    std::wstring name;
    std::wstring description;
    std::wstring defaultAction;
    long state = 0;  // STATE_SYSTEM_...
};

// The client object of the window, as the object itself (CHILDID_SELF) describes it; none
// when the window gives no object. A text that the object does not have reads as empty.
std::optional<AccessibleView> accessibleView(HWND hwnd);

// Does the default action of the window's client object; false when the object refuses.
bool doDefaultAction(HWND hwnd);

}  // namespace desktoptest
