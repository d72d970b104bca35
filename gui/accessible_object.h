#pragma once
// What assistive technology (screen readers and the like) is told of a control, beyond what
// the system's standard object for its window tells. A window answers WM_GETOBJECT for its
// client area with an object that reports these facts and leaves every other question to
// the standard object.

#include <string>

#include "win32/windows_api.h"

namespace gui {

struct AccessibleFacts {
    std::wstring name;           // empty: the standard object's
    std::wstring description;    // empty: the standard object's
    long role = 0;               // 0: the standard object's (ROLE_SYSTEM_...)
    std::wstring defaultAction;  // empty: the standard object's; else doing it sends BM_CLICK
    bool focusable = true;       // false: never reported as able to take the focus

    bool empty() const {
        return name.empty() && description.empty() && role == 0 && defaultAction.empty() &&
               focusable;
    }
};

// The answer to WM_GETOBJECT: for the client area, a new object that reports facts; for
// anything else, or when no object can be made, the system's answer. Never throws.
LRESULT answerAccessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam,
                               const AccessibleFacts& facts) noexcept;

// Makes a window of a system class (a combo box, ...) answer WM_GETOBJECT with facts, by
// subclassing it; the window keeps its own copy until it is destroyed.
void reportAccessibleFacts(HWND hwnd, const AccessibleFacts& facts);

// A text for an accessible name: line breaks become spaces, as a name is one line.
std::wstring oneLine(std::wstring text);

}  // namespace gui
