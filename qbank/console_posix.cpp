// POSIX: arguments and terminals already speak bytes (UTF-8 in any current locale).
#include <iostream>

#include "qbank/console.h"

namespace qbank {

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::ostream& standardOutput() { return std::cout; }

std::ostream& standardError() { return std::cerr; }

}  // namespace qbank
