/*
 * Takes a picture of the X root window from a program running under Wine and turns it into pixels
 * that a test can look up. ImageMagick commands go through runUnixCommand, which starts the Unix
 * shell and polls for a marker file holding the exit status. Screenshot::take saves a PNG, has it
 * converted to PPM and loads the bytes, which at and count then read. A command that fails or a
 * picture of the wrong form is thrown as a std::runtime_error.
 */
#include "screenshot.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "gui/utf16.h"
#include "gui/windows_api.h"
#include "running_program.h"

namespace uitest {

namespace {

// Runs a command line of the Unix side and waits for it. Wine does not follow a Unix child
// through its process handle, so the command leaves its exit status in a marker file.
int runUnixCommand(const std::string& command, const std::wstring& markerPath) {
    // A marker left by an earlier run would end the wait below at once and hand back the old
    // status.
    DeleteFileW(markerPath.c_str());
    const std::string marker = unixPath(markerPath);
    // The status is written under another name and then renamed, so the marker appears only once
    // it is complete. With "a && b" it is the status of the last command that ran.
    const std::string script =
        command + "; echo $? > '" + marker + ".part' && mv '" + marker + ".part' '" + marker + "'";
    std::wstring commandLine = L"/bin/sh -c \"" + gui::toWide(script) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(L"Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info)) {
        throw std::runtime_error("cannot start /bin/sh");
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    if (!waitUntil(
            [&] { return GetFileAttributesW(markerPath.c_str()) != INVALID_FILE_ATTRIBUTES; },
            std::chrono::seconds(30))) {
        throw std::runtime_error("the command did not finish: " + command);
    }
    std::ifstream in{std::filesystem::path(markerPath)};
    int status = -1;
    in >> status;
    return status;
}

}  // namespace

std::string unixPath(const std::wstring& windowsPath) {
    using Converter = char*(CDECL*)(LPCWSTR);
    auto convert = reinterpret_cast<Converter>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (convert == nullptr) throw std::runtime_error("not running under Wine");
    char* path = convert(windowsPath.c_str());
    if (path == nullptr) throw std::runtime_error("no Unix path for " + gui::toUtf8(windowsPath));
    std::string result(path);
    // The string comes from the process heap and belongs to the caller, so it is copied before it
    // is freed.
    HeapFree(GetProcessHeap(), 0, path);
    return result;
}

Screenshot Screenshot::take(const std::wstring& pngPath) {
    const std::wstring ppmPath = pngPath + L".ppm";
    const std::string png = unixPath(pngPath);
    const std::string ppm = unixPath(ppmPath);
    if (runUnixCommand("import -window root -depth 8 '" + png + "' && convert '" + png +
                           "' -depth 8 '" + ppm + "'",
                       pngPath + L".done") != 0) {
        throw std::runtime_error("import failed");
    }

    std::ifstream in(std::filesystem::path(ppmPath), std::ios::binary);
    std::string magic;
    int maximum = 0;
    Screenshot shot;
    in >> magic >> shot.width_ >> shot.height_ >> maximum;
    // Only one byte may go: skipping all white space would also swallow first pixels whose values
    // happen to be 10 or 32.
    in.get();  // the single blank after the header
    if (magic != "P6" || maximum != 255 || shot.width_ <= 0 || shot.height_ <= 0) {
        throw std::runtime_error("unexpected screenshot format");
    }
    shot.pixels_.resize(static_cast<std::size_t>(shot.width_) * shot.height_ * 3);
    in.read(reinterpret_cast<char*>(shot.pixels_.data()),
            static_cast<std::streamsize>(shot.pixels_.size()));
    if (!in) throw std::runtime_error("short screenshot");
    return shot;
}

void cropPng(const std::wstring& from, int left, int top, int right, int bottom,
             const std::wstring& to) {
    const std::string geometry = std::to_string(right - left) + "x" + std::to_string(bottom - top) +
                                 "+" + std::to_string(left) + "+" + std::to_string(top);
    if (runUnixCommand("convert '" + unixPath(from) + "' -crop " + geometry + " +repage '" +
                           unixPath(to) + "'",
                       to + L".done") != 0) {
        throw std::runtime_error("convert failed");
    }
    DeleteFileW((to + L".done").c_str());
}

Rgb Screenshot::at(int x, int y) const {
    // Outside the picture the answer is black, so count finds black in any part of its rectangle
    // beyond the edges.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Rows follow each other without padding, three bytes a pixel: at width 1024 the pixel (2, 1)
    // starts at (1024 + 2) * 3 = 3078.
    const std::size_t offset = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {pixels_[offset], pixels_[offset + 1], pixels_[offset + 2]};
}

int Screenshot::count(Rgb colour, int left, int top, int right, int bottom) const {
    int found = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (at(x, y) == colour) ++found;
        }
    }
    return found;
}

}  // namespace uitest
