/*
 * Reads the colours on the screen in two ways. Screenshot::take has the shell write a PNG of the X
 * root window and a PPM copy, then loads the PPM's bytes into memory, where at and count look
 * pixels up without touching the screen again. countOnScreen starts no process and keeps nothing:
 * it copies the rectangle through GDI into a bitmap and counts there. cropPng works on files
 * alone.
 */
#include "desktop/screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "desktop/unix_side.h"
#include "win32/scoped.h"

namespace desktoptest {

Rgb rgbOf(COLORREF color) {
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

std::string describe(Rgb colour) {
    return "rgb(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue) + ")";
}

Screenshot Screenshot::take(const std::wstring& pngPath) {
    // The PPM is a throwaway beside the PNG: its header is plain text and its pixels are raw
    // bytes, so it can be read here without an image library.
    const std::wstring ppmPath = pngPath + L".ppm";
    const std::string png = unixPath(pngPath);
    const std::string ppm = unixPath(ppmPath);
    // Without -depth 8 import writes 16 bits a channel.
    if (runShell("import -window root -depth 8 " + shellQuoted(png) + " && convert " +
                 shellQuoted(png) + " -depth 8 " + shellQuoted("ppm:" + ppm)) != 0) {
        throw std::runtime_error("import failed");
    }

    std::ifstream in(std::filesystem::path(ppmPath), std::ios::binary);
    std::string magic;
    int maximum = 0;
    Screenshot shot;
    in >> magic >> shot.width_ >> shot.height_ >> maximum;
    in.get();  // the one blank after the header
    // P6 is the binary RGB form, and a maximum of 255 means one byte a channel, which the size and
    // offset sums below depend on. A header that could not be parsed ends here too.
    if (magic != "P6" || maximum != 255 || shot.width_ <= 0 || shot.height_ <= 0) {
        throw std::runtime_error("unexpected screenshot format");
    }
    // The cast comes first so that the whole product is computed in size_t: 1920 x 1080 x 3 is
    // 6220800 bytes.
    shot.pixels_.resize(static_cast<std::size_t>(shot.width_) * shot.height_ * 3);
    in.read(reinterpret_cast<char*>(shot.pixels_.data()),
            static_cast<std::streamsize>(shot.pixels_.size()));
    if (!in) throw std::runtime_error("short screenshot");
    // The stream must let go of the file first, as Windows refuses to delete one that is open
    // without delete sharing.
    in.close();
    std::filesystem::remove(std::filesystem::path(ppmPath));
    return shot;
}

void cropPng(const std::wstring& from, const RECT& area, const std::wstring& to) {
    // An area with left 10, top 20, right 110, bottom 70 becomes "100x50+10+20". The +repage in
    // the command drops the offset that the crop would otherwise leave in the PNG.
    const std::string geometry = std::to_string(area.right - area.left) + "x" +
                                 std::to_string(area.bottom - area.top) + "+" +
                                 std::to_string(area.left) + "+" + std::to_string(area.top);
    if (runShell("convert " + shellQuoted(unixPath(from)) + " -crop " + geometry + " +repage " +
                 shellQuoted(unixPath(to))) != 0) {
        throw std::runtime_error("convert failed");
    }
}

Rgb Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel outside the screenshot");
    }
    // Rows follow each other without padding, three bytes a pixel: in a shot 100 wide, (3, 2)
    // starts at (2 * 100 + 3) * 3 = 609.
    const std::size_t offset = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {pixels_[offset], pixels_[offset + 1], pixels_[offset + 2]};
}

// An empty rectangle gives 0; one that reaches past the screenshot makes at throw.
int Screenshot::count(Rgb colour, const RECT& area) const {
    int found = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (at(x, y) == colour) ++found;
        }
    }
    return found;
}

std::optional<std::wstring> keptScreenshot(const std::wstring& name) {
    const char* keep = std::getenv("QB_SCREENSHOT_DIR");
    // An empty variable counts as not set.
    if (keep == nullptr || *keep == '\0') return std::nullopt;
    return windowsPath(keep) + L"\\" + name;
}

int countOnScreen(Rgb colour, const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return 0;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const win32::WindowDC screen(nullptr);
    const win32::BitmapHandle bitmap(
        CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) throw std::runtime_error("no bitmap for the screen's pixels");
    const win32::MemoryDC memory;
    const win32::Selection selected(memory.get(), bitmap.get());
    if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY)) {
        throw std::runtime_error("the screen's pixels cannot be read");
    }
    // GDI may batch its drawing, so the copy must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* pixel = static_cast<const std::uint8_t*>(bits);  // blue, green, red, unused
    int count = 0;
    // At 32 bits a pixel each row already ends on a four-byte boundary, so one running pointer
    // crosses all the rows.
    for (int i = 0; i < width * height; ++i, pixel += 4) {
        if (Rgb{pixel[2], pixel[1], pixel[0]} == colour) ++count;
    }
    return count;
}

}  // namespace desktoptest
