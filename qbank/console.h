#pragma once
// The program's meeting points with its console: the arguments and the two outputs,
// UTF-8 on every platform. One file per platform: console_posix.cpp, console_windows.cpp.

#include <string>
#include <vector>

#include "qbank/text_out.h"

namespace qbank {

// Called first: a write to a closed pipe is then a failed write that the program reports,
// not the end of the process.
void startConsole();

// The arguments after the program's name, as UTF-8.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Standard output and standard error. UTF-8 text written to them reaches a console as the
// characters it stands for, and a pipe or file as the same UTF-8 bytes.
// A failed write marks the output failed() and drops its text.
TextOut& standardOutput();
TextOut& standardError();

}  // namespace qbank
