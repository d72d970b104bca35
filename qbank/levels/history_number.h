#pragma once
// The history's own numbers, which order its files (history_name.h). A writer claims the next
// number by an exclusive create of the claim file "<number>.claim" in the history folder and
// holds it (open, locked) until the file of that number is written, so that two writers never
// take one number; the claim file goes when the claim ends. A killed writer's claim file is
// held by no one and is removed by the next writer that meets it.

#include <cstdint>
#include <string>

#include "bank/files/file_calls.h"

namespace qbank {

class HistoryNumberClaim {
  public:
    // Claims one more than the highest number of a file or claim in `folder`, or the next free
    // one after it. Raises EInOutError when the folder cannot be listed or takes no claim file.
    explicit HistoryNumberClaim(std::string folder);
    HistoryNumberClaim(const HistoryNumberClaim&) = delete;
    HistoryNumberClaim& operator=(const HistoryNumberClaim&) = delete;
    ~HistoryNumberClaim();

    std::uint64_t number() const { return number_; }

  private:
    std::string folder_;
    std::string claimPath_;
    bank::FileHandle handle_{};
    std::uint64_t number_ = 0;
};

}  // namespace qbank
