#pragma once
// A level file that is missing while a live writer holds a backup beside it is between the two
// moves of that writer's replace, and is looked for again for about a second. A writer that
// stays paused there longer is not worth that second again at every look of one command
// (inspection, clean-up, read): for the life of a LevelWaits, a level that was waited for in
// vain once is then taken as it is found.

#include <set>
#include <string>

namespace bank {

class LevelWaits {
  public:
    // The first object of a thread spans its command; one made inside it changes nothing.
    LevelWaits();
    LevelWaits(const LevelWaits&) = delete;
    LevelWaits& operator=(const LevelWaits&) = delete;
    ~LevelWaits();

  private:
    std::set<std::string> waitedInVain_;
    bool spans_ = false;

    friend bool waitedInVainBefore(const std::string& path);
    friend void noteWaitedInVain(const std::string& path);
};

// Whether the current command already waited in vain for the level file at `path`.
bool waitedInVainBefore(const std::string& path);
// The whole wait for the level file at `path` ended without it (outside a LevelWaits: no-op).
void noteWaitedInVain(const std::string& path);

}  // namespace bank
