// POSIX: qbank started with posix_spawn in its working folder (this process's own working
// directory is never changed), its output captured in files.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "qbank_process.h"

namespace qbank::test {

namespace {

// Starts qbank in the folder with standard input empty (or the read end `inputPipe`) and
// standard output and error written to the two files (or output to `outputPipe`).
pid_t startQbank(const std::vector<std::string>& arguments,
                 const std::filesystem::path& workingFolder, const char* outFile,
                 const char* errFile, int inputPipe = -1, int outputPipe = -1) {
    std::vector<std::string> argvText{QBANK_PROGRAM};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argvText) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (inputPipe >= 0) {
        ::posix_spawn_file_actions_adddup2(&actions, inputPipe, 0);
    } else {
        ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    if (outputPipe >= 0) {
        ::posix_spawn_file_actions_adddup2(&actions, outputPipe, 1);
    } else {
        ::posix_spawn_file_actions_addopen(&actions, 1, outFile, O_WRONLY | O_CREAT | O_TRUNC,
                                           0600);
    }
    ::posix_spawn_file_actions_addopen(&actions, 2, errFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t child = 0;
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        throw std::runtime_error("cannot start qbank");
    }
    return child;
}

}  // namespace

int runQbankWithOutputIn(const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder,
                         const std::filesystem::path& outFile, const std::filesystem::path& errFile,
                         const ProgramStreams& streams) {
    // Pipes close on exec: only the child's dup2 copies stay open in it.
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    if ((streams.input && ::pipe2(input, O_CLOEXEC) != 0) ||
        (streams.outputClosed && ::pipe2(output, O_CLOEXEC) != 0)) {
        throw std::runtime_error("cannot make a pipe");
    }
    if (streams.outputClosed) {
        ::close(output[0]);  // no reader, before the first write
    }
    // A write to the closed pipe fails here too instead of ending the test program.
    ::signal(SIGPIPE, SIG_IGN);
    const pid_t child =
        startQbank(arguments, workingFolder, streams.outputFull ? "/dev/full" : outFile.c_str(),
                   errFile.c_str(), input[0], output[1]);
    for (const int end : {input[0], output[1]}) {
        if (end >= 0) {
            ::close(end);
        }
    }
    std::thread feeder;
    if (streams.input) {
        // From a thread: more than a pipe holds waits until the program reads it.
        feeder = std::thread([text = streams.input, fd = input[1]] {
            std::size_t done = 0;
            while (done < text->size()) {
                const ssize_t put = ::write(fd, text->data() + done, text->size() - done);
                if (put <= 0) {
                    break;  // the program stopped reading
                }
                done += static_cast<std::size_t>(put);
            }
            ::close(fd);
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            if (feeder.joinable()) {
                feeder.join();
            }
            throw std::runtime_error("qbank did not end within a minute");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (feeder.joinable()) {
        feeder.join();
    }
    if (streams.outputClosed || streams.outputFull) {
        std::FILE* empty = std::fopen(outFile.c_str(), "wb");  // nothing was captured
        if (empty != nullptr) {
            std::fclose(empty);
        }
    }

    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

RunningQbank::RunningQbank(const std::vector<std::string>& arguments,
                           const std::filesystem::path& workingFolder)
    : process_(startQbank(arguments, workingFolder, "/dev/null", "/dev/null")), running_(true) {}

RunningQbank::~RunningQbank() {
    kill();
}

void RunningQbank::kill() {
    if (!running_) {
        return;
    }
    running_ = false;
    ::kill(static_cast<pid_t>(process_), SIGKILL);
    int status = 0;
    ::waitpid(static_cast<pid_t>(process_), &status, 0);
}

}  // namespace qbank::test
