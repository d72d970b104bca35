#pragma once
// The whole X screen that Wine's desktop is drawn on, as ImageMagick's import sees it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win32/windows_api.h"

namespace desktoptest {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

Rgb rgbOf(COLORREF color);
std::string describe(Rgb colour);

class Screenshot {
  public:
    // Takes the screen into pngPath (a Windows path; the PNG stays for inspection).
    static Screenshot take(const std::wstring& pngPath);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const;
    // Pixels of that colour in the rectangle (right and bottom excluded).
    int count(Rgb colour, const RECT& area) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// Pixels of that colour in the rectangle of the screen, as Wine has drawn it for the screen,
// read through GDI: no process is started, so a test can look many times a second.
int countOnScreen(Rgb colour, const RECT& area);

// Writes the part [left, right) x [top, bottom) of a PNG file (Windows paths) to another.
void cropPng(const std::wstring& from, const RECT& area, const std::wstring& to);

// Where a test keeps a screenshot it leaves for people (the README's among them), as a
// Windows path in the folder QB_SCREENSHOT_DIR names; none when that is not set.
std::optional<std::wstring> keptScreenshot(const std::wstring& name);

}  // namespace desktoptest
