#pragma once
// Two writers, each on a thread of its own and a process of its own to the file system, run
// one step at a time in a fixed order: the first takes `first` steps, then the second takes
// `second`, then the first runs to its end, then the second. A writer that pauses (it waits
// for the other process to go on) lets the other run until that one ends or pauses too.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "memory_file_system.h"

namespace bank::explorer {

struct Writer {
    std::uint32_t processId = 0;
    std::function<void()> run;
};

// How a writer ended: the code of its EInOutError (0 when it succeeded) and its message.
struct WriterOutcome {
    int code = 0;
    std::string message;
};

struct PairOutcome {
    WriterOutcome first;
    WriterOutcome second;
};

// Runs `writer` alone as its process, catching what it raises.
WriterOutcome runAlone(const Writer& writer);

// Both writers run against `files`, whose table must be the layer's.
PairOutcome runInterleaved(MemoryFileSystem& files, const Writer& first, const Writer& second,
                           std::size_t firstSteps, std::size_t secondSteps);

}  // namespace bank::explorer
