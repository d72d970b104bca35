/*
 * Writes a finished level comparison in two forms, lines for a person and one JSON object for a
 * script; the comparing itself is done before. Both writers give the counts first and then walk
 * the changes in the order the diff holds them, handing each to a helper for its form. Text for a
 * person passes through terminalText, while the JSON takes the unaltered strings through
 * jsonString, so a script gets the stored content.
 */
#include "qbank/levels/diff_report.h"

#include "qbank/text/terminal_text.h"
#include "text_formats/json_text.h"

namespace qbank {
namespace {

using text_formats::jsonString;

// An added record has only a new position and a removed one only an old position. The other kinds
// have both, shown as one when they are equal: 7 and 7 give "#7", 5 and 9 give "#5 → #9".
std::string place(const RecordChange& change) {
    switch (change.kind) {
        case ChangeKind::Added:
            return "#" + std::to_string(change.newPosition);
        case ChangeKind::Removed:
            return "#" + std::to_string(change.oldPosition);
        default:
            break;
    }
    if (change.oldPosition == change.newPosition) {
        return "#" + std::to_string(change.newPosition);
    }
    return "#" + std::to_string(change.oldPosition) + " \u2192 #" +
           std::to_string(change.newPosition);
}

std::string quotedText(const std::string& text) {
    return "\"" + terminalText(text) + "\"";
}

void writeTextChange(const RecordChange& change, TextOut& out) {
    switch (change.kind) {
        case ChangeKind::Added:
            out << "+ " << place(change) << "  number " << change.number << "  "
                << quotedText(change.question) << '\n';
            return;
        case ChangeKind::Removed:
            out << "\u2212 " << place(change) << "  number " << change.number << "  "
                << quotedText(change.question) << '\n';
            return;
        case ChangeKind::Moved:
            out << "moved " << place(change) << "  number " << change.number << "  (matched by "
                << matchRuleName(change.rule) << ")  " << quotedText(change.question) << '\n';
            return;
        case ChangeKind::Changed:
            break;
    }
    // Only a changed record gets here, the other kinds having returned above. Its question is not
    // on this line: the field lines below carry the old and new texts.
    out << "~ " << place(change) << "  number " << change.number << "  (matched by "
        << matchRuleName(change.rule) << (change.moved ? ", moved" : "") << ")\n";
    for (const FieldChange& field : change.fields) {
        out << "    " << rowFieldName(field.field) << ": " << quotedText(field.before) << " \u2192 "
            << quotedText(field.after) << '\n';
    }
}

// Position 0 stands for "no such side", so an added record's old position becomes null instead of
// a number that a script could take for a real place.
std::string jsonPosition(std::size_t position) {
    return position == 0 ? std::string("null") : std::to_string(position);
}

void writeJsonChange(const RecordChange& change, TextOut& out) {
    out << "{\"change\":" << jsonString(changeKindName(change.kind))
        << ",\"oldPosition\":" << jsonPosition(change.oldPosition)
        << ",\"newPosition\":" << jsonPosition(change.newPosition)
        << ",\"number\":" << change.number << ",\"question\":" << jsonString(change.question);
    // Added and removed records have no counterpart, so these three keys are left out for them and
    // a script must look at "change" before it reads them. "moved" can be true under "changed" as
    // well, for a record that differs in both content and place.
    if (change.kind == ChangeKind::Changed || change.kind == ChangeKind::Moved) {
        out << ",\"matchedBy\":" << jsonString(matchRuleName(change.rule))
            << ",\"moved\":" << (change.moved ? "true" : "false") << ",\"fields\":[";
        for (std::size_t i = 0; i < change.fields.size(); ++i) {
            const FieldChange& field = change.fields[i];
            out << (i == 0 ? "" : ",") << "{\"field\":" << jsonString(rowFieldName(field.field))
                << ",\"old\":" << jsonString(field.before) << ",\"new\":" << jsonString(field.after)
                << '}';
        }
        out << ']';
    }
    out << '}';
}

}  // namespace

void writeDiffText(const LevelDiff& diff, bool summaryOnly, TextOut& out) {
    out << diffSummary(diff) << ", " << diff.unchanged << " unchanged\n";
    if (summaryOnly) {
        return;
    }
    for (const RecordChange& change : diff.changes) {
        writeTextChange(change, out);
    }
}

void writeDiffJson(const DiffSubject& subject, const LevelDiff& diff, bool summaryOnly,
                   TextOut& out) {
    out << "{\"level\":" << jsonString(subject.level) << ",\"file\":" << jsonString(subject.file)
        << ",\"from\":" << jsonString(subject.from) << ",\"summary\":{\"added\":" << diff.added
        << ",\"removed\":" << diff.removed << ",\"changed\":" << diff.changed
        << ",\"moved\":" << diff.moved << ",\"unchanged\":" << diff.unchanged << '}';
    if (!summaryOnly) {
        out << ",\"changes\":[";
        for (std::size_t i = 0; i < diff.changes.size(); ++i) {
            // The line break comes before each change, so that two changes stand on a line each
            // with the comma ending the first, and no changes give a plain [].
            out << (i == 0 ? "\n" : ",\n");
            writeJsonChange(diff.changes[i], out);
        }
        out << "]";
    }
    out << "}\n";
}

}  // namespace qbank
