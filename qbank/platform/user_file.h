#pragma once
// The files that export writes and import reads, whole, at a path the user gave (relative
// to the working folder), "-" being standard input. Not question bank files: those go through
// bank/'s operations. A failure is told in the same words as a bank file's ("File not
// found.", "File access denied.").

#include <cstddef>
#include <optional>
#include <string>

namespace qbank {

// An exported level is a few megabytes at most; anything much larger is not one.
inline constexpr std::size_t kMaxQuestionFileSize = 64 * 1024 * 1024;

struct WholeFile {
    std::optional<std::string> bytes;
    std::string failure;  // why there are no bytes: "File not found.", "larger than 64 MiB ..."
};

// Reads to the end (a pipe has no size), and refuses more than kMaxQuestionFileSize bytes.
WholeFile readWholeFile(const std::string& utf8Path);

// Writes the bytes as the file's whole content: to a temporary file beside it, which then
// takes its name, so that a failure leaves the old file as it was. A link at the path is
// replaced itself, and a file of several names keeps its content under the others: an output
// is never written in place. The error's message when that failed, empty otherwise.
std::string writeWholeFile(const std::string& utf8Path, const std::string& bytes);

}  // namespace qbank
