#include "qbank_process.h"

#include <fstream>
#include <sstream>

namespace qbank::test {
namespace {

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ProgramRun runQbankProgram(const std::vector<std::string>& arguments,
                           const std::filesystem::path& workingFolder,
                           const ProgramStreams& streams) {
    // The captures live beside the working folder, so that they never show in it, and are
    // named after it: a test's root folder lies beside other tests' roots, which run at the
    // same time.
    std::filesystem::path outFile = workingFolder;
    outFile += ".qbank-stdout";
    std::filesystem::path errFile = workingFolder;
    errFile += ".qbank-stderr";

    ProgramRun run;
    run.exitStatus = runQbankWithOutputIn(arguments, workingFolder, outFile, errFile, streams);
    run.out = readWhole(outFile);
    run.err = readWhole(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

}  // namespace qbank::test
