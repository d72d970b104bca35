// qbank: the question bank companion for maintainers.
#include <exception>

#include "qbank/cli/qbank_app.h"
#include "qbank/platform/console.h"
#ifdef _WIN32
#include "win32/dll_search.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // A copy in a Downloads folder must not load a DLL planted beside it.
    win32::restrictDllSearch();
#endif
    qbank::startConsole();
    qbank::TextOut& out = qbank::standardOutput();
    qbank::TextOut& err = qbank::standardError();
    int status = 1;
    try {
        status = qbank::runQbank(qbank::utf8Arguments(argc, argv), out, err);
    } catch (const std::exception& error) {
        // Not a file error of a bank (those are reported by the commands): out of memory,
        // a system that cannot convert text, ...
        out.flush();
        err << "qbank: " << error.what() << '\n';
        status = 1;
    }
    out.flush();
    if (out.failed() && !out.stoppedByReader()) {
        // What was written is not all there: an export cut short must not pass for a whole one.
        err << "qbank: standard output: the text could not all be written (a full disk or a "
               "closed pipe)\n";
        status = status == 0 ? 1 : status;
    }
    err << qbank::replacedCharactersWarning();
    err.flush();
    return status;
}
