#pragma once
// Window: a thin view of a window handle that owns nothing; copies of it come and go freely.
// OwnedWindow (owned_window.h) is the one kind that destroys a window.

#include "win32/windows_api.h"

namespace gui {

class Window {
  public:
    constexpr Window() noexcept = default;
    constexpr explicit Window(HWND hwnd) noexcept : hwnd_(hwnd) {}

    HWND get() const { return hwnd_; }
    explicit operator bool() const { return hwnd_ != nullptr; }

    // The window's outer rectangle in its parent's client coordinates.
    RECT placeInParent() const {
        RECT rect{};
        GetWindowRect(hwnd_, &rect);
        MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

  protected:
    HWND hwnd_ = nullptr;
};

}  // namespace gui
