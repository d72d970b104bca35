#include "bank/protocols/level_waits.h"

namespace bank {

namespace {
thread_local LevelWaits* current = nullptr;
}  // namespace

LevelWaits::LevelWaits() {
    if (current == nullptr) {
        current = this;
        spans_ = true;
    }
}

LevelWaits::~LevelWaits() {
    if (spans_) {
        current = nullptr;
    }
}

bool waitedInVainBefore(const std::string& path) {
    return current != nullptr && current->waitedInVain_.count(path) != 0;
}

void noteWaitedInVain(const std::string& path) {
    if (current != nullptr) {
        current->waitedInVain_.insert(path);
    }
}

}  // namespace bank
