#pragma once
// What a history copy that ended early (a kill, a power cut) leaves in the history folder:
// its temporary file, "<id>.dat.~qr<process id>", never a kept file. The clean-up of the
// commands that keep copies covers the history folder as it covers the level files.

#include <string>
#include <string_view>
#include <vector>

#include "qbank/text/text_out.h"

namespace qbank {

struct HistoryLeftover {
    std::string name;      // the entry's name in the history folder
    bool removed = false;  // removed (or, in a plan, would be)
    std::string what;      // for people: what it is, and why it goes or stays
};

// The temporary files of history copies in the history folder of the bank in `bankFolder`
// whose writer has ended, each judged: one whose bytes are all elsewhere (none, or the first
// bytes of its level's file now or of a kept file of its level) goes; any other is left for a
// person. Only when `act` is anything removed. None when the folder cannot be listed.
std::vector<HistoryLeftover> historyLeftovers(std::string_view bankFolder, bool act);

// One line each, "<history folder>/<name>: ...".
void reportHistoryLeftovers(const std::vector<HistoryLeftover>& leftovers, TextOut& out);

}  // namespace qbank
