/*
 * Builds the wording that command-line messages share.
 */
#include "qbank/cli/command_arguments.h"

#include "qbank/text/exit_status.h"

namespace qbank {

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

CommandLineMessage usageError(std::string_view command, const std::string& problem) {
    // "add" gives "see qbank add --help"; an empty command gives "see qbank --help".
    const std::string where = command.empty() ? "qbank" : "qbank " + std::string(command);
    return {"qbank: " + problem + " (see " + where + " --help)\n", kExitUsage};
}

}  // namespace qbank
