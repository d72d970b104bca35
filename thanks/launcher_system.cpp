/*
 * Builds the launcher's table from the real process start, the wait that keeps answering sent
 * messages and the application's message box, and hands out one shared, modifiable copy made on
 * first use.
 */
#include "thanks/launcher_system.h"

#include "gui/application.h"
#include "thanks/sent_message_wait.h"

namespace thanks {

LauncherSystem realLauncherSystem() {
    return {
        .createProcess = &::CreateProcessW,
        .waitForProcess = &waitAnsweringSentMessages,
        .messageBox =
            [](std::string_view text, std::string_view caption, unsigned flags) {
                return gui::Application->messageBox(text, caption, flags);
            },
    };
}

LauncherSystem& launcherSystem() {
    static LauncherSystem system = realLauncherSystem();
    return system;
}

}  // namespace thanks
