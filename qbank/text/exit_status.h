#pragma once
// qbank's exit statuses.

namespace qbank {

inline constexpr int kExitSuccess = 0;
// A damaged bank file, or a file error that stopped a command.
inline constexpr int kExitFailure = 1;
// Arguments that make no sense, or a folder that cannot be used.
inline constexpr int kExitUsage = 2;

}  // namespace qbank
