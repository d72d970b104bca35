#pragma once
// Which failures of a window's handlers reach the user. Every failure of something the user
// did (a click, a key, a menu command, a message another program sends on the user's
// behalf) is reported, each time. A message that the system itself sends again and again
// without the user (painting, colours, owner drawing, timers, mouse tracking) is reported
// once per window and kind until the user next presses a key or a mouse button, and never
// while a report is open: a paint handler that throws would otherwise raise a report at
// every repaint, each report's own box causing the next.

#include <cstdint>

#include "win32/windows_api.h"

namespace gui {

// Whether the system repeats the message on its own, so that a failing handler fails again
// without anything the user did.
bool isRepeatedBySystem(UINT message);
// Whether the message is a key press or a mouse button press: something the user did.
bool isUserInput(UINT message);

// One window's memory of the repeated failures it has reported.
class FailureReports {
  public:
    // Whether a failure of the window's handler for the message is to be reported now;
    // a repeated kind is remembered as reported.
    bool shouldReport(UINT message);

    // The user pressed a key or a mouse button: repeated failures may be reported again.
    static void userInputSeen();

    // Held while a report is shown (its box open).
    class Open {
      public:
        Open();
        ~Open();
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;
    };

  private:
    // The repeated kinds reported since the input numbered inputSeen_, one bit each.
    std::uint32_t reported_ = 0;
    std::uint64_t inputSeen_ = 0;
};

}  // namespace gui
