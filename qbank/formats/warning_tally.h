#pragma once
// Warnings of many texts told one line per kind: how many texts, and where the first few
// stand ("3 texts read as a date in en-US: record 1, answer1 '1/2'; record 8, ...").

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qbank {

class WarningTally {
  public:
    // How many places a line names; the rest are counted.
    static constexpr std::size_t kPlacesNamed = 3;

    // A text of `kind` (a number of the caller's) found at `place` ("record 1, answer1");
    // `marks` are bits of the caller's, gathered for the kind over all its texts.
    void add(std::size_t kind, std::string_view place, std::string_view text, unsigned marks = 0);

    bool empty() const { return kinds_.empty(); }
    // One line per kind in the order of their numbers, without an end of line: "N texts",
    // the words `heading` gives for the kind and its marks, and the first places.
    std::vector<std::string> lines(
        const std::function<std::string(std::size_t kind, unsigned marks)>& heading) const;

  private:
    struct Kind {
        std::size_t count = 0;
        unsigned marks = 0;
        std::vector<std::string> places;
    };
    std::map<std::size_t, Kind> kinds_;
};

}  // namespace qbank
