/*
 * Queries a window on demand and returns plain copies of what it finds, keeping nothing between
 * calls. Text and combo box state come from messages the target window must answer itself, so they
 * pass through sendTo, which bounds the wait. Class names, rectangles, child lists and focus come
 * straight from system calls.
 */
#include "desktop/window_probe.h"

namespace desktoptest {

namespace {
constexpr UINT kTimeoutMs = 3000;

LRESULT sendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stays 0 when the message gets no answer, so a hung window reads as empty text, no items or a
    // closed list.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG, kTimeoutMs, &result);
    return static_cast<LRESULT>(result);
}

struct VisibleWindowSearch {
    DWORD processId;
    bool found = false;
};

BOOL CALLBACK findVisibleWindow(HWND hwnd, LPARAM parameter) noexcept {
    auto* search = reinterpret_cast<VisibleWindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    // Overwritten for every window visited; a match survives because returning FALSE below ends
    // the enumeration there.
    search->found = owner == search->processId && IsWindowVisible(hwnd);
    return !search->found;
}
}  // namespace

std::wstring windowText(HWND hwnd) {
    const auto length = static_cast<std::size_t>(sendTo(hwnd, WM_GETTEXTLENGTH, 0, 0));
    // The extra character holds the terminator, which WM_GETTEXT counts in its buffer size: "OK"
    // needs 3, and 2 are reported as copied.
    std::wstring text(length + 1, L'\0');
    const auto copied = static_cast<std::size_t>(
        sendTo(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
    text.resize(copied);
    return text;
}

std::wstring className(HWND hwnd) {
    wchar_t name[128]{};
    GetClassNameW(hwnd, name, 128);
    return name;
}

std::vector<HWND> childWindows(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

HWND findChild(HWND parent, const std::wstring& wantedClass, const std::wstring* text) {
    for (HWND child : childWindows(parent)) {
        // Window class names ignore case, so "BUTTON" finds "Button"; the text must match exactly.
        if (_wcsicmp(className(child).c_str(), wantedClass.c_str()) != 0) continue;
        if (text != nullptr && windowText(child) != *text) continue;
        return child;
    }
    return nullptr;
}

RECT windowRect(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

RECT clientRectOnScreen(HWND hwnd) {
    RECT rect{};
    GetClientRect(hwnd, &rect);
    // Treats the RECT as two points. A 200 by 100 client area whose corner is at (50, 80) becomes
    // {50, 80, 250, 180}.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT boundsInParent(HWND child) {
    RECT rect = windowRect(child);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT centreOf(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool hasVisibleWindow(DWORD processId) {
    VisibleWindowSearch search{processId};
    EnumWindows(&findVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND focusedWindow(HWND hwnd) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is set first.
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

bool hasFocus(HWND hwnd) {
    HWND focus = focusedWindow(hwnd);
    // Without the null test, a null hwnd would equal an absent focus.
    return focus != nullptr && (focus == hwnd || IsChild(hwnd, focus));
}

std::vector<std::wstring> comboItems(HWND combo) {
    std::vector<std::wstring> items;
    // Kept signed, so CB_ERR (-1) gives an empty list.
    const auto count = sendTo(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = static_cast<std::size_t>(sendTo(combo, CB_GETLBTEXTLEN, i, 0));
        std::wstring item(length + 1, L'\0');
        sendTo(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        item.resize(length);
        items.push_back(item);
    }
    return items;
}

RECT comboDroppedRect(HWND combo) {
    RECT rect{};
    sendTo(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
}

int comboItemHeight(HWND combo) {
    // Index 0 asks for a list row; -1 would ask for the selection field.
    return static_cast<int>(sendTo(combo, CB_GETITEMHEIGHT, 0, 0));
}

bool comboIsDropped(HWND combo) {
    return sendTo(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

}  // namespace desktoptest
