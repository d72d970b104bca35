#pragma once
// Runs the qbank program as a user would: a separate process in a working folder of the
// test's choosing, with its output and exit status collected. The start and the wait are
// one file per platform: qbank_process_posix.cpp, qbank_process_windows.cpp (qbank.exe).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qbank::test {

struct ProgramRun {
    int exitStatus = -1;
    std::string out;  // standard output as it came (UTF-8)
    std::string err;  // standard error
};

// What the program's standard streams are besides the usual (input empty, output and error
// captured in files).
struct ProgramStreams {
    // Standard input is a pipe that is given these bytes and then closed. Shared, not copied:
    // a table of cases holding 64 MiB of input is copied with every test it makes.
    std::shared_ptr<const std::string> input;
    // Standard output is a pipe whose reader has already gone, as after "| head -c 0": every
    // write to it fails.
    bool outputClosed = false;
    // Windows: qbank runs in a console of its own whose output code page is this, as after
    // "chcp 852" in cmd (0: without a console, as the tests themselves run). Its standard
    // output and error stay redirected.
    unsigned consoleCodePage = 0;
    // Standard output is a pipe that the test reads to its end (as "| more" would), not a
    // file.
    bool outputPipe = false;
    // Windows: the environment also sets QBANK_UTF8=1.
    bool utf8Switch = false;
    // Standard output takes no byte, as on a full disk (POSIX only: /dev/full).
    bool outputFull = false;
};

// `arguments` are UTF-8 and follow the program's name. Fails the test (throws) when the
// program cannot be started or does not end within a minute.
ProgramRun runQbankProgram(const std::vector<std::string>& arguments,
                           const std::filesystem::path& workingFolder,
                           const ProgramStreams& streams = {});

// qbank started and left to run, for a test that kills it part-way (one file per platform).
class RunningQbank {
  public:
    RunningQbank(const std::vector<std::string>& arguments,
                 const std::filesystem::path& workingFolder);
    RunningQbank(const RunningQbank&) = delete;
    RunningQbank& operator=(const RunningQbank&) = delete;
    // Kills it if it still runs.
    ~RunningQbank();

    // Ends it at once, as a power cut or a task manager would, and waits until it is gone.
    void kill();

  private:
    std::intptr_t process_ = 0;  // a pid on POSIX, a process HANDLE on Windows
    bool running_ = false;
};

// The platform part: starts qbank with the standard streams of `streams` (standard output
// and error written to the two files unless told otherwise), waits for its end and returns
// its exit status.
int runQbankWithOutputIn(const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder,
                         const std::filesystem::path& outFile, const std::filesystem::path& errFile,
                         const ProgramStreams& streams);

}  // namespace qbank::test
