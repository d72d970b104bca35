/*
 * Redirects the pages that the shell opens into a log and reads them back. The constructor saves
 * the Browsers registry value, writes the script and only then points the registry at it. From
 * then on script and object share nothing but the log file, which pages() parses afresh on each
 * call. The destructor restores the saved value, so recorders that overlap must be destroyed in
 * reverse order.
 */
#include "browser_recorder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "desktop/unix_side.h"
#include "win32/utf16.h"
#include "win32/windows_api.h"

namespace thankstest {

using desktoptest::runShell;
using desktoptest::shellQuoted;
using desktoptest::unixPath;

namespace {

constexpr const wchar_t* kBrowserKey = L"Software\\Wine\\WineBrowser";
constexpr const wchar_t* kBrowsersValue = L"Browsers";

std::optional<std::wstring> readBrowsers() {
    wchar_t value[2048]{};
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kBrowserKey, kBrowsersValue, RRF_RT_REG_SZ, &type, value,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(value);
}

// An empty optional deletes the value, so a setting that was absent before the recorder is absent
// again afterwards.
void writeBrowsers(const std::optional<std::wstring>& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kBrowserKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open the WineBrowser key");
    }
    LSTATUS result = ERROR_SUCCESS;
    if (value) {
        // The byte count has to include the terminating null: a path of 10 characters is stored as
        // 22 bytes.
        result = RegSetValueExW(key, kBrowsersValue, 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(value->c_str()),
                                static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
    } else {
        const LSTATUS deleted = RegDeleteValueW(key, kBrowsersValue);
        if (deleted != ERROR_FILE_NOT_FOUND) result = deleted;
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) throw std::runtime_error("cannot set the WineBrowser key");
}

}  // namespace

BrowserRecorder::BrowserRecorder(const std::wstring& folder)
    : log_(folder + L"\\browser.log"), previousBrowsers_(readBrowsers()) {
    const std::wstring script = folder + L"\\browser-recorder.sh";
    {
        // Binary mode keeps bare line feeds, as a carriage return would become part of the
        // interpreter name. The inner scope closes the file before chmod runs.
        std::ofstream out(std::filesystem::path(script), std::ios::binary);
        out << "#!/bin/sh\n"
            << "# Records an address that the shell opened, with the time.\n"
            << "printf '%s %s\\n' \"$1\" \"$(date +%s%N)\" >> " << shellQuoted(unixPath(log_))
            << "\n";
    }
    if (runShell("chmod +x " + shellQuoted(unixPath(script))) != 0) {
        throw std::runtime_error("cannot make the browser recorder executable");
    }
    writeBrowsers(win32::toWide(unixPath(script)));
}

BrowserRecorder::~BrowserRecorder() {
    try {
        writeBrowsers(previousBrowsers_);
    } catch (...) {
        // Nothing more can be done here; the next test sets the key again.
    }
}

std::vector<OpenedPage> BrowserRecorder::pages() const {
    std::vector<OpenedPage> pages;
    std::ifstream in{std::filesystem::path(log_)};
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t blank = line.rfind(' ');
        if (blank == std::string::npos) continue;
        pages.push_back({line.substr(0, blank), std::stoll(line.substr(blank + 1))});
    }
    return pages;
}

}  // namespace thankstest
