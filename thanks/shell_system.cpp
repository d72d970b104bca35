/*
 * Keeps one mutable, process-wide table of shell calls, filled with ShellExecuteW on first use.
 */
#include "thanks/shell_system.h"

#include <shellapi.h>

namespace thanks {

ShellSystem realShellSystem() {
    return {.shellExecute = &::ShellExecuteW};
}

ShellSystem& shellSystem() {
    static ShellSystem system = realShellSystem();
    return system;
}

}  // namespace thanks
