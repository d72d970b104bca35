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
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set LogPixels");
}

}  // namespace

ScreenDensity::ScreenDensity(int pixelsPerInch) {
    apply(pixelsPerInch);
}

ScreenDensity::~ScreenDensity() {
    try {
        apply(96);
    } catch (...) {
        // Nothing better to do at the end of a test; the next prefix set-up puts it back.
    }
}

void ScreenDensity::apply(int pixelsPerInch) {
    // As qb_wine_fonts_for_dpi in tools/wine-env.sh: Wine's Tahoma stands in for MS Sans
    // Serif at 96 and 144 dpi, Liberation Sans at the others.
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                        L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open the font substitutes");
    }
    if (pixelsPerInch == 96 || pixelsPerInch == 144) {
        static const wchar_t kTahoma[] = L"Tahoma";
        RegSetValueExW(key, L"MS Sans Serif", 0, REG_SZ, reinterpret_cast<const BYTE*>(kTahoma),
                       sizeof kTahoma);
    } else {
        RegDeleteValueW(key, L"MS Sans Serif");
    }
    RegCloseKey(key);
    setLogPixels(pixelsPerInch);
}

DesignScale::DesignScale(HWND window, int designClientWidth) {
    RECT client{};
    GetClientRect(window, &client);
    factor = static_cast<double>(client.right) / designClientWidth;
}

}  // namespace desktoptest
