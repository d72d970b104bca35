/*
 * Counts texts per kind and turns each kind into one line. add formats and keeps only the first
 * kPlacesNamed places, so what is stored does not grow with the number of texts.
 */
#include "qbank/formats/warning_tally.h"

namespace qbank {
namespace {

// The text as a line can show it: at most 40 bytes, control characters as blanks.
std::string shown(std::string_view text) {
    constexpr std::size_t kShownBytes = 40;
    std::string part(text.substr(0, kShownBytes));
    for (char& c : part) {
        // Without the cast, bytes of 0x80 and up would be negative where char is signed, and
        // non-ASCII letters would turn into blanks.
        c = static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return "'" + part + (part.size() < text.size() ? "...'" : "'");
}

}  // namespace

void WarningTally::add(std::size_t kind, std::string_view place, std::string_view text,
                       unsigned marks) {
    Kind& found = kinds_[kind];
    ++found.count;
    found.marks |= marks;
    if (found.places.size() < kPlacesNamed) {
        found.places.push_back(std::string(place) + " " + shown(text));
    }
}

std::vector<std::string> WarningTally::lines(
    const std::function<std::string(std::size_t kind, unsigned marks)>& heading) const {
    std::vector<std::string> lines;
    for (const auto& [kind, found] : kinds_) {
        std::string line = std::to_string(found.count) + (found.count == 1 ? " text " : " texts ") +
                           heading(kind, found.marks) + ": ";
        for (std::size_t i = 0; i < found.places.size(); ++i) {
            line += (i == 0 ? "" : "; ") + found.places[i];
        }
        // The count goes on after the places are full: 5 texts name 3 places and end in "; and 2
        // more".
        if (found.count > found.places.size()) {
            line += "; and " + std::to_string(found.count - found.places.size()) + " more";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace qbank
