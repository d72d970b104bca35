// Any bytes as a question bank file, served from memory through the library's call table:
// inspection (what status and show report) counts exactly what the bytes hold, and the
// restore's read phase reads the same records or refuses the file with the right error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bank/bank_file_inspection.h"
#include "bank/files/file_calls.h"
#include "bank/base/in_out_error.h"
#include "bank/protocols/level_file_reader.h"
#include "bank/records/question_slots.h"
#include "fuzz_check.h"
#include "fuzz_reach.h"

namespace {

constexpr bank::FileHandle kHandle = 7;

// Files as long as the bank allows, and longer: the read phase's limit is only tested there.
fuzz::Reach atTheLimit("files-of-3500-records");
fuzz::Reach pastTheLimit("files-past-3500-records");

struct MemoryFile {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    int opens = 0;
    int closes = 0;
};

MemoryFile file;

bank::FileCalls memoryCalls() {
    bank::FileCalls calls;
    const auto open = [](const std::string& name, bank::FileHandle& handle) {
        if (name != "dane500.dat") {
            return bank::io_code::kFileNotFound;
        }
        ++file.opens;
        file.position = 0;
        handle = kHandle;
        return 0;
    };
    calls.openExisting = open;
    calls.openReadOnly = open;
    calls.size = [](bank::FileHandle, std::uint64_t& size) {
        size = file.size;
        return 0;
    };
    calls.read = [](bank::FileHandle handle, void* buffer, std::size_t count, std::size_t& done) {
        FUZZ_CHECK(handle == kHandle);
        done = std::min(count, file.size - file.position);
        std::memcpy(buffer, file.data + file.position, done);
        file.position += done;
        return 0;
    };
    calls.close = [](bank::FileHandle) {
        ++file.closes;
        return 0;
    };
    calls.listFolder = [](const std::string&, std::vector<std::string>& names) {
        names = {"dane500.dat", "dane500.dat.~qr1", "dane500.dat.~qrx", "dane5000.dat.~qr2"};
        return 0;
    };
    calls.heldByWriter = [](const std::string&, bool& held) {
        held = true;
        return 0;
    };
    return calls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bank::ScopedFileCalls memory(memoryCalls());
    file = MemoryFile{data, size};
    const std::uint64_t whole = size / bank::QuestionRecord::kSize;
    const std::uint64_t partial = size % bank::QuestionRecord::kSize;

    std::uint64_t visited = 0;
    std::uint64_t available = 0;
    const bank::BankFileReport report = bank::inspectBankFile(
        "dane500.dat", [&](std::uint64_t position, const bank::QuestionRecord& record) {
            FUZZ_CHECK(position == ++visited);
            FUZZ_CHECK(std::memcmp(record.bytes().data(),
                                   data + (position - 1) * bank::QuestionRecord::kSize,
                                   bank::QuestionRecord::kSize) == 0);
            available += record.Available() == 1;
        });
    FUZZ_CHECK(report.opened && report.exists && report.errorCode == 0);
    FUZZ_CHECK(report.records == whole && visited == whole);
    FUZZ_CHECK(report.partialBytes == partial);
    FUZZ_CHECK(report.available == available && report.dropped <= whole);
    FUZZ_CHECK(report.tooManyRecords() == (whole > bank::QuestionSlots::kCapacity));
    FUZZ_CHECK(report.leftovers.size() == 1);  // only the temporary name of this level
    FUZZ_CHECK(file.opens == file.closes);

    // One table for every input: setting up 3500 slots each time would be most of the work.
    static bank::QuestionSlots slots;
    int code = 0;
    try {
        bank::readLevelFile("dane500.dat", slots);
    } catch (const bank::EInOutError& error) {
        code = error.code();
    }
    // A whole record past the last slot is too many records; a cut last record, wherever it
    // is, is a read beyond the end, as inspection calls it.
    const std::uint64_t capacity = bank::QuestionSlots::kCapacity;
    const int expected = whole > capacity ? bank::io_code::kTooManyRecords
                         : partial != 0   ? bank::io_code::kReadBeyondEnd
                                          : 0;
    FUZZ_CHECK(code == expected);
    if (whole == capacity) atTheLimit.count();
    if (size > capacity * bank::QuestionRecord::kSize) pastTheLimit.count();
    for (std::uint64_t slot = 1; slot <= std::min<std::uint64_t>(whole, 3500); ++slot) {
        FUZZ_CHECK(std::memcmp(slots[slot].bytes().data(),
                               data + (slot - 1) * bank::QuestionRecord::kSize,
                               bank::QuestionRecord::kSize) == 0);
    }
    FUZZ_CHECK(file.opens == file.closes || code != 0);
    return 0;
}
