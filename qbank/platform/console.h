#pragma once
// The program's meeting points with its console: the arguments and the two outputs,
// UTF-8 on every platform. One file per platform: console_posix.cpp, console_windows.cpp.

#include <string>
#include <vector>

#include "qbank/text/text_out.h"

namespace qbank {

// Called first: a write to a closed pipe is then a failed write that the program reports,
// not the end of the process.
void startConsole();

// The arguments after the program's name, as UTF-8.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Standard output and standard error. UTF-8 text written to them reaches a console as the
// characters it stands for. Redirected to a pipe or a file, it is written as the programs
// that read it there expect: on Windows, in a process that has a console, in that console's
// output code page with CRLF line ends (what more, type, findstr and PowerShell read),
// unless the environment sets QBANK_UTF8=1; elsewhere as the same UTF-8 bytes.
// A failed write marks the output failed() and drops its text.
TextOut& standardOutput();
TextOut& standardError();

// Standard output carries data (JSON, an exported file), not text for people: redirected,
// it is written as the UTF-8 bytes themselves whatever the console. Called before anything
// is written to it.
void keepOutputUtf8();

// When some characters were written as "?" because the console's code page lacks them: a
// line that says how many and how to get UTF-8 instead; empty otherwise.
std::string replacedCharactersWarning();

}  // namespace qbank
