#pragma once
// The help texts of qbank and of each of its commands.

#include <string_view>

namespace qbank {

extern const std::string_view kMainHelp;
extern const std::string_view kStatusHelp;
extern const std::string_view kShowHelp;
extern const std::string_view kRestoreHelp;
extern const std::string_view kExportHelp;
extern const std::string_view kImportHelp;
extern const std::string_view kAddHelp;
extern const std::string_view kCheckHelp;
extern const std::string_view kDiffHelp;
extern const std::string_view kHistoryHelp;
extern const std::string_view kUndoHelp;
extern const std::string_view kLintHelp;

}  // namespace qbank
