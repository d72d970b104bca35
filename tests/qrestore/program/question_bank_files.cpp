/*
 * Creates the working folders and level files of the window tests and builds the bytes expected
 * after a restore. Records come from a status and a seed, are joined into a file's contents and
 * written under a level's name; restored gives the matching expectation. Since the contents depend
 * only on these inputs, a test can rebuild them instead of keeping a copy.
 */
#include "question_bank_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "win32/windows_api.h"

namespace uitest {

namespace {

void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Following these two entries would recurse without end or climb out of the folder.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                removeTree(path);
            } else {
                // Clears a read-only attribute, which would make the deletion fail.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &entry));
        // Closed before the folder is removed, as an open search keeps it in use.
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
    wchar_t base[MAX_PATH + 1]{};
    GetTempPathW(MAX_PATH + 1, base);
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring candidate =
            std::wstring(base) + L"qrestore-ui-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(attempt);
        // Fails if the name is already taken, so the folder is always newly made; the next attempt
        // changes the name.
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TemporaryFolder::~TemporaryFolder() {
    removeTree(path_);
}

Bytes questionRecord(std::int16_t status, std::uint8_t seed) {
    Bytes record(kRecordSize);
    for (std::size_t i = 0; i < kRecordSize; ++i) {
        // Wraps at 256: with seed 10, byte 2 is 24 and byte 40 is 290 - 256 = 34.
        record[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    const auto raw = static_cast<std::uint16_t>(status);
    record[0] = static_cast<std::uint8_t>(raw & 0xFF);
    record[1] = static_cast<std::uint8_t>(raw >> 8);
    // Set after the pattern, which would otherwise overwrite it.
    record[kAvailableOffset] = 0;
    return record;
}

Bytes restored(Bytes record) {
    // Changes the by-value copy; the caller's record stays as it was.
    record[kAvailableOffset] = 1;
    return record;
}

Bytes joined(const std::vector<Bytes>& records) {
    Bytes all;
    for (const Bytes& record : records) all.insert(all.end(), record.begin(), record.end());
    return all;
}

void writeBytes(const std::wstring& path, const Bytes& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write a question bank file");
}

Bytes readBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring levelFileName(const std::wstring& level) {
    return L"dane" + level + L".dat";
}

}  // namespace uitest
