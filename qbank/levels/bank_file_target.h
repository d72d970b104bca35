#pragma once
// Which question bank file a command works on: a prize level's file, or a file named by path.

#include <string>
#include <string_view>

namespace qbank {

struct BankFileTarget {
    bool byLevel = false;
    std::string level;  // the level text, when named by level (it may be empty: dane.dat)
    std::string name;   // the file as the user knows it: "dane100.dat", or the path given
    std::string path;   // UTF-8, for the bank library
    // The level file whose questions it holds, as far as its name tells: "dane100.dat" for the
    // level, for "old/dane100.dat" and for its backup "dane100.dat.~qr12b"; a temporary
    // file's short form ("~qr1a2b3c4d.12") tells none and keeps its own name.
    std::string levelFileName;

    // "level 100 (dane100.dat)", or the path given.
    std::string description() const;
};

// The file of a level, "dane" + level + ".dat", in `folder` (empty: the working folder).
// A level text that cannot name a file there raises the library's EInOutError, as a restore would.
BankFileTarget levelTarget(std::string_view level, std::string_view folder);

// What to tell a user who gave `argument` where a level goes and it cannot be one (a path,
// say): what a level is, in words to act on.
std::string notALevel(std::string_view argument);

// An argument ending in ".dat", named as a rewrite's temporary file or backup (".~qr" in it, or
// "~qr" at its front), or as a commit's prepared file (".~qc" in it) is a path (a relative one is
// taken in `folder`); anything else is a level text.
BankFileTarget levelOrFileTarget(std::string_view argument, std::string_view folder);

}  // namespace qbank
