/*
 * Writes a pixel density into the current user's LogPixels registry value, and back to 96 on
 * destruction. Constructor and destructor both go through apply, so both write the same DWORD.
 * DesignScale keeps no link to that: it measures a live window against its design width.
 */
#include "desktop/screen_density.h"

#include <stdexcept>
#include <string>

namespace desktoptest {

namespace {

void setLogPixels(int pixelsPerInch) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open HKCU\\Control Panel\\Desktop");
    }
    const DWORD value = static_cast<DWORD>(pixelsPerInch);
    const LSTATUS status = RegSetValueExW(key, L"LogPixels", 0, REG_DWORD,
                                          reinterpret_cast<const BYTE*>(&value), sizeof value);
    // Closed before the status is looked at, so the throw below cannot leak the key.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set LogPixels");
}

}  // namespace

ScreenDensity::ScreenDensity(int pixelsPerInch) {
    apply(pixelsPerInch);
}

ScreenDensity::~ScreenDensity() {
    // Destructors are noexcept by default: an exception leaving this one would end the test
    // program.
    try {
        apply(96);
    } catch (...) {
        // Nothing better to do at the end of a test; the next prefix set-up puts it back.
    }
}

void ScreenDensity::apply(int pixelsPerInch) {
    setLogPixels(pixelsPerInch);
}

DesignScale::DesignScale(HWND window, int designClientWidth) {
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so right is the width. A 400 design now 600 wide gives
    // 1.5, and a design length of 11 then becomes int(16.5 + 0.5) = 17.
    factor = static_cast<double>(client.right) / designClientWidth;
}

}  // namespace desktoptest
