#include "gui/failure_reports.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace gui {

namespace {

// In the order of their bits in FailureReports::reported_.
constexpr std::array<UINT, 20> kRepeatedBySystem{
    WM_PAINT,       WM_NCPAINT,     WM_ERASEBKGND,        WM_SYNCPAINT,      WM_PRINT,
    WM_PRINTCLIENT, WM_DRAWITEM,    WM_CTLCOLORMSGBOX,    WM_CTLCOLOREDIT,   WM_CTLCOLORLISTBOX,
    WM_CTLCOLORBTN, WM_CTLCOLORDLG, WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC, WM_TIMER,
    WM_NCHITTEST,   WM_SETCURSOR,   WM_MOUSEMOVE,         WM_NCMOUSEMOVE,    WM_MOUSELEAVE,
};
static_assert(kRepeatedBySystem.size() <= 32, "one bit of FailureReports::reported_ each");

// Counts the user's key and mouse button presses; a window compares it with the count it
// last saw.
std::uint64_t userInputs = 1;
// The reports being shown now: more than one when a report's box was open while the user
// acted again through another program.
int openReports = 0;

int repeatedIndex(UINT message) {
    const auto found = std::find(kRepeatedBySystem.begin(), kRepeatedBySystem.end(), message);
    return found == kRepeatedBySystem.end()
               ? -1
               : static_cast<int>(std::distance(kRepeatedBySystem.begin(), found));
}

}  // namespace

bool isRepeatedBySystem(UINT message) {
    return repeatedIndex(message) >= 0;
}

bool isUserInput(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_XBUTTONDOWN:
        case WM_XBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONDBLCLK:
        case WM_NCXBUTTONDOWN:
        case WM_NCXBUTTONDBLCLK:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            return true;
        default:
            return false;
    }
}

bool FailureReports::shouldReport(UINT message) {
    const int index = repeatedIndex(message);
    if (index < 0) return true;
    // Its box is open: the same failure, caused by the box, would stack another on it. It is
    // told once the box has closed, if it happens again then.
    if (openReports > 0) return false;
    if (inputSeen_ != userInputs) {
        inputSeen_ = userInputs;
        reported_ = 0;
    }
    const std::uint32_t bit = std::uint32_t{1} << index;
    const bool first = (reported_ & bit) == 0;
    reported_ |= bit;
    return first;
}

void FailureReports::userInputSeen() {
    ++userInputs;
}

FailureReports::Open::Open() {
    ++openReports;
}

FailureReports::Open::~Open() {
    --openReports;
}

}  // namespace gui
