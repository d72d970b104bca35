#pragma once
// Whether export may write its file at the path given with -o: never over a file of the
// question bank, known by what it is as well as by its name, and only where a file can go.

#include <optional>
#include <string>

namespace qbank {

struct RefusedOutput {
    std::string message;  // for "qbank: " + message, in the user's terms, with what to do
    int exitStatus = 0;
};

// Refused: a name Windows keeps for a device (CON, NUL, AUX.csv, ...) or for a stream of a
// file (a ':' after the drive), on every system, the stream's file named as the bank's or not;
// a path whose name is one of the bank's own (bank_own_names.h), whatever folder it
// is in; a path that names, by any link or name, a file of the bank's own names in
// `bankFolder` (empty: the working folder); a path in the bank's history folder, or another
// name of a file in it; a folder; a device, a pipe or a socket (/dev/null, /dev/stdout); a path
// whose folder does not exist.
std::optional<RefusedOutput> refusedOutput(const std::string& output,
                                           const std::string& bankFolder);

}  // namespace qbank
