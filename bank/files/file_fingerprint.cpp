/*
 * Measures an open file's identity, size and last write time, and removes a name only if the file
 * found under it gives the same three values.
 */
#include "bank/files/file_fingerprint.h"

namespace bank {

std::optional<FileFingerprint> fingerprintOf(FileHandle handle) {
    FileFingerprint fingerprint;
    if (fileCalls().identity(handle, fingerprint.identity) != 0 ||
        fileCalls().size(handle, fingerprint.size) != 0 ||
        fileCalls().modified(handle, fingerprint.modified) != 0) {
        return std::nullopt;
    }
    return fingerprint;
}

bool removeIfStill(const std::string& name, const FileFingerprint& fingerprint) {
    FileHandle handle = 0;
    if (fileCalls().openReadOnly(name, handle) != 0) {
        return false;
    }
    const std::optional<FileFingerprint> found = fingerprintOf(handle);
    fileCalls().close(handle);
    // An empty result never equals a fingerprint, so a file that could not be measured is left in
    // place, and remove runs only after a match.
    return found == fingerprint && fileCalls().remove(name) == 0;
}

}  // namespace bank
