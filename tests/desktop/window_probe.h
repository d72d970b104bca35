#pragma once
// Reads what another program's windows show, as far as Win32 lets an outsider see it.

#include <string>
#include <vector>

#include "win32/windows_api.h"

namespace desktoptest {

std::wstring windowText(HWND hwnd);
std::wstring className(HWND hwnd);
// The direct child windows, in z-order.
std::vector<HWND> childWindows(HWND parent);
// The first direct child of that class (and text, when given); null when none.
HWND findChild(HWND parent, const std::wstring& className, const std::wstring* text = nullptr);
RECT windowRect(HWND hwnd);
RECT clientRectOnScreen(HWND hwnd);
// A child window's rectangle in its parent's client coordinates.
RECT boundsInParent(HWND child);
POINT centreOf(const RECT& rect);
// Whether the process shows a visible top-level window.
bool hasVisibleWindow(DWORD processId);
// The window that has the keyboard focus in the thread of hwnd.
HWND focusedWindow(HWND hwnd);
// Whether focus is hwnd itself or a window inside it (a combo box's text field).
bool hasFocus(HWND hwnd);

std::vector<std::wstring> comboItems(HWND combo);
// The open list's rectangle on the screen, and the height of one row.
RECT comboDroppedRect(HWND combo);
int comboItemHeight(HWND combo);
bool comboIsDropped(HWND combo);

}  // namespace desktoptest
