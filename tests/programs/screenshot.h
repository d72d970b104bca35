#pragma once
// A screenshot of the whole X screen that Wine's desktop is drawn on, taken with
// ImageMagick's import as a person's tools would see it.

#include <cstdint>
#include <string>
#include <vector>

namespace uitest {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

class Screenshot {
  public:
    // Writes pngPath (a Windows path) and reads the picture back.
    static Screenshot take(const std::wstring& pngPath);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const;
    // How many pixels of that colour lie in the rectangle [left, right) x [top, bottom).
    int count(Rgb colour, int left, int top, int right, int bottom) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// Writes the part [left, right) x [top, bottom) of a PNG file to another PNG file.
void cropPng(const std::wstring& from, int left, int top, int right, int bottom,
             const std::wstring& to);

// The Unix path of a Windows path, as Wine maps it.
std::string unixPath(const std::wstring& windowsPath);

}  // namespace uitest
