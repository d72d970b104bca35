#pragma once
// What a replace does when it has moved the old file to its backup name but cannot move the
// new one into place (Windows' ReplaceFileW failing with ERROR_UNABLE_TO_MOVE_REPLACEMENT_2):
// the level's name must never end up with no file. Portable, so that every path through it
// is tested with moves that fail on purpose.

#include <functional>
#include <string>

namespace bank {

// Moves `from` to the free name `to`; 0 or an error code.
using MoveFile = std::function<int(const std::string& from, const std::string& to)>;
using RemoveFile = std::function<int(const std::string& name)>;

// Puts the old file back from `backup` under `replaced`, checking that it worked, and then
// returns `code` (both files are as they were before the replace). When the old file cannot
// go back, moves the complete new file `replacement` there instead, removes the backup and
// returns 0: the replace is done. When the backup is gone and the name is taken (another
// process put the backup back meanwhile), returns `code` too. When neither can take the name,
// raises EInOutError(code) with a message naming `backup` as the file that holds the level's
// questions, which stays.
int recoverHalfDoneReplace(int code, const std::string& replacement, const std::string& replaced,
                           const std::string& backup, const MoveFile& move,
                           const RemoveFile& remove);

}  // namespace bank
