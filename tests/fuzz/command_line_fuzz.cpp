// Any argument list (the bytes split at NUL): qbank's parser gives a command with its options,
// or a message to print with the status 0 (help, version) or 2 (a usage error), never more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "qbank/cli/command_line.h"
#include "qbank/text/exit_status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size != 0) {
        arguments.push_back(current);
    }
    const qbank::ParsedCommandLine parsed = qbank::parseCommandLine(arguments);
    if (const auto* message = std::get_if<qbank::CommandLineMessage>(&parsed)) {
        FUZZ_CHECK(message->exitStatus == qbank::kExitSuccess ||
                   message->exitStatus == qbank::kExitUsage);
        FUZZ_CHECK(!message->text.empty() && message->text.back() == '\n');
    }
    return 0;
}
