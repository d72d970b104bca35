/*
 * Compares one level's records on disk with those already read from a source, writes the
 * differences as JSON or text, and returns whether an import would change anything.
 */
#include "qbank/transfer/import_diff.h"

#include "bank/base/in_out_error.h"
#include "qbank/levels/diff_report.h"
#include "qbank/levels/level_contents.h"
#include "text_formats/error_box_text.h"

namespace qbank {

ImportDiff showImportDiff(const ImportSource& source, const std::string& level, bool json,
                          bool stat, TextOut& out, TextOut& err) {
    LevelContents before;
    try {
        // The import's clean-up runs first: a backup it would put back under the level's
        // name is what the import replaces, so that is what the records are compared with.
        const std::string current = fileBeforeImport(source.target);
        before = readLevelContents(current);
    } catch (const bank::EInOutError& error) {
        err << "qbank: " << source.target.description() << ": " << text_formats::errorBoxText(error.what())
            << '\n';
        // Nothing has gone to `out` yet, so a failed read leaves no half report.
        return ImportDiff::kLevelUnreadable;
    }
    const LevelDiff diff = diffLevels(before.records, source.imported.records);
    // Equal records are not enough for kNoChange: leftover bytes after the last whole record, or a
    // missing file, count as changes even with an empty diff.
    const ImportDiff result = !diff.empty() || before.partialBytes != 0 || !before.exists
                                  ? ImportDiff::kChanges
                                  : ImportDiff::kNoChange;
    // The notes below are for text alone; with JSON, the result is what reflects a missing file or
    // a partial record.
    if (json) {
        writeDiffJson({level, source.target.name, source.fileName}, diff, stat, out);
        return result;
    }
    writeDiffText(diff, stat, out);
    if (!before.exists) {
        out << source.target.description() << ": no file yet; an import makes it\n";
    }
    if (before.partialBytes != 0) {
        out << source.target.description() << ": ends in a partial record (" << before.partialBytes
            << " bytes) that the history cannot keep; an import refuses to replace it\n";
    }
    return result;
}

}  // namespace qbank
