#pragma once
// A read-only look at one question bank file: what it holds and what is wrong with it. It
// never writes, never asks for write access, and reads every whole record, also past the
// 3500 that a restore takes, so that a damaged file can be described in full. It reads
// through the restore's own read loop (level_file_reader.h).

#include <cstdint>
#include <string>
#include <vector>

#include "bank/protocols/leftover_files.h"
#include "bank/protocols/level_file_reader.h"

namespace bank {

struct BankFileReport {
    bool exists = false;
    // 0, or the error that kept the file from being read whole; for a missing file, the error
    // that said so.
    int errorCode = 0;
    // False when the file could not even be opened: the counts below are then unknown.
    bool opened = false;
    std::uint64_t records = 0;       // whole records
    std::uint64_t available = 0;     // records whose Available is 1
    std::uint64_t dropped = 0;       // records that a restore drops: Status not 1
    std::uint64_t partialBytes = 0;  // bytes of a partial last record, 0 when there is none
    // Temporary files of an earlier rewrite of this file that stayed behind (their process
    // was killed); the next restore of the level removes those whose process has ended.
    std::vector<LeftoverFile> leftovers;

    std::uint64_t used() const { return records - available; }
    bool tooManyRecords() const;
    // Not a file that exists and can be read and restored as it is, or temporary files left
    // beside it. A missing file alone is not damaged.
    bool damaged() const {
        return !leftovers.empty() ||
               (exists && (errorCode != 0 || partialBytes != 0 || tooManyRecords()));
    }
};

// `name` is UTF-8, as every name of the library.
BankFileReport inspectBankFile(const std::string& name, const RecordVisitor& visit = {});

}  // namespace bank
