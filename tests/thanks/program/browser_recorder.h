#pragma once
// Stands in for the web browser: Wine hands the addresses that the shell opens to the Unix
// program named in HKCU\Software\Wine\WineBrowser, value Browsers. The recorder is a shell
// script that appends each address with the time (nanoseconds since 1970) to a log. The
// previous value of the key is put back when the recorder goes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace thankstest {

struct OpenedPage {
    std::string address;
    std::int64_t timeNs = 0;
};

class BrowserRecorder {
  public:
    // The script and its log go into folder (a Windows path).
    explicit BrowserRecorder(const std::wstring& folder);
    ~BrowserRecorder();
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;

    std::vector<OpenedPage> pages() const;

  private:
    std::wstring log_;
    std::optional<std::wstring> previousBrowsers_;
};

}  // namespace thankstest
