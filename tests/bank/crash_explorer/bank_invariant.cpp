/*
 * Compares the folder at the end with the folder at the start and returns each broken rule as a
 * line of text; an empty result means that none was broken. violationsOf first gathers the
 * reported names, then checks the levels, the other files that are present and last the files that
 * have gone. To learn what inspection would list, it runs the real leftover search on an in-memory
 * file system made from the end folder.
 */
#include "bank_invariant.h"

#include <algorithm>
#include <set>

#include "bank/protocols/commit_journal.h"
#include "bank/protocols/leftover_files.h"
#include "bank/base/level_file_name.h"

namespace bank::explorer {
namespace {

// The markers are searched for anywhere in a name, because they follow the name of the level file
// they belong to.
constexpr std::string_view kMarker = ".~qr";
constexpr std::string_view kCommitMarker = ".~qc";

// A rewrite's temporary file or backup, or a commit's journal, prepared file or its backup.
bool isOurs(const std::string& name) {
    return name.find(kMarker) != std::string::npos ||
           name.find(kCommitMarker) != std::string::npos || name == kCommitJournalName;
}

std::string describeContent(const Bytes& bytes, const ContentLabels& labels) {
    // Only a full match of the bytes earns a label, so a half-written set is described by its
    // size. With equal contents the first label wins.
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](const auto& entry) { return entry.first == bytes; });
    if (label != labels.end()) {
        return label->second;
    }
    return std::to_string(bytes.size()) + " bytes of nothing expected";
}

bool oneOf(const Bytes& bytes, const std::vector<Bytes>& choices) {
    return std::find(choices.begin(), choices.end(), bytes) != choices.end();
}

// Every name that inspection lists beside a level file of the folder, or that a report names.
std::set<std::string> reportedNames(const FolderImage& end, const std::string& reports) {
    std::set<std::string> levelFiles;
    for (const auto& [name, bytes] : end) {
        // Cutting at the marker gives the level's name even when the level file itself is gone and
        // only its backup is left. npos is the largest size_t, so min gives the marker that was
        // found, and npos only when there is neither.
        const std::size_t marker = std::min(name.find(kMarker), name.find(kCommitMarker));
        levelFiles.insert(marker == std::string::npos ? name : name.substr(0, marker));
    }
    MemoryFileSystem files(end, ReplaceMode::kPosixRename);
    const CallsScope scope(files);
    std::set<std::string> reported;
    for (const std::string& levelFile : levelFiles) {
        for (const LeftoverFile& leftover : leftoverFiles(pathInFolder(kFolder, levelFile))) {
            reported.insert(leftover.name);
        }
    }
    for (const auto& [name, bytes] : end) {
        // A name counts as reported wherever it stands in the text, so a message may give it with
        // its folder.
        if (reports.find(name) != std::string::npos) {
            reported.insert(name);
        }
    }
    return reported;
}

}  // namespace

std::string describe(const FolderImage& folder, const ContentLabels& labels) {
    std::string text;
    for (const auto& [name, bytes] : folder) {
        text += (text.empty() ? "" : ", ") + name + "=" + describeContent(bytes, labels);
    }
    return text.empty() ? "(empty folder)" : text;
}

std::vector<std::string> violationsOf(const FolderImage& start, const FolderImage& end,
                                      const std::vector<LevelExpectation>& levels,
                                      const std::string& reports, const ContentLabels& labels) {
    std::vector<std::string> violations;
    const std::set<std::string> reported = reportedNames(end, reports);
    const auto heldByReported = [&](const std::vector<Bytes>& alternatives) {
        return std::any_of(end.begin(), end.end(), [&](const auto& entry) {
            return reported.contains(entry.first) && oneOf(entry.second, alternatives);
        });
    };
    std::set<std::string> levelNames;
    for (const LevelExpectation& level : levels) {
        levelNames.insert(level.name);
        const auto file = end.find(level.name);
        // An absent file is judged by mayBeMissing alone, a present one by its bytes alone.
        const bool fine =
            file == end.end() ? level.mayBeMissing : oneOf(file->second, level.allowed);
        // Stricter than heldByReported: a listing by inspection is not enough here, the error text
        // itself must name the file.
        const auto heldByNamed = [&](const std::vector<Bytes>& alternatives) {
            return std::any_of(end.begin(), end.end(), [&](const auto& entry) {
                return reports.find(entry.first) != std::string::npos &&
                       oneOf(entry.second, alternatives);
            });
        };
        // A missing level passes if the errors name a file that holds an allowed set. A level file
        // with wrong contents is a violation in any case, and a reported copy changes only the
        // wording.
        if (!fine && file == end.end() && !heldByNamed(level.allowed)) {
            violations.push_back(level.name +
                                 " is missing and the report names no file that holds what it "
                                 "should");
        } else if (!fine && file != end.end()) {
            violations.push_back(level.name + " holds " + describeContent(file->second, labels) +
                                 (heldByReported(level.allowed)
                                      ? ", though a reported file holds what it should"
                                      : " and no file reported by name holds what it should"));
        }
        // Checked even when the level file is fine. If old and restored are the alternatives of
        // one set and the level now holds an import, a reported backup with either of them is
        // enough. Each set needs at least one alternative, since front() describes it.
        for (const std::vector<Bytes>& set : level.kept) {
            const bool inLevelFile = file != end.end() && oneOf(file->second, set);
            if (!inLevelFile && !heldByReported(set)) {
                violations.push_back(describeContent(set.front(), labels) + " of " + level.name +
                                     " is lost: no file that is reported holds it");
            }
        }
    }
    for (const auto& [name, bytes] : end) {
        if (levelNames.contains(name)) {
            continue;
        }
        // A file of ours must be reported even if it was already there at the start; its contents
        // do not matter here.
        if (isOurs(name)) {
            if (!reported.contains(name)) {
                violations.push_back(name + " is left and not reported");
            }
        } else if (!start.contains(name) || start.at(name) != bytes) {
            // Reached by a file that is new as well as by one whose bytes differ. contains is
            // asked first because at would throw for a new name.
            violations.push_back(name + " changed: " + describeContent(bytes, labels));
        }
    }
    for (const auto& [name, bytes] : start) {
        // Our own files may disappear, as a clean-up removes them, and missing levels were judged
        // above, so only other files are left to check.
        if (!isOurs(name) && !levelNames.contains(name) && !end.contains(name)) {
            violations.push_back(name + " was deleted");
        }
    }
    return violations;
}

}  // namespace bank::explorer
