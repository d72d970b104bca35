#pragma once
// RecordFile: the record file layer's file variable. It is bound to one name and is either
// closed or open; every operation that fails raises EInOutError with the error code at once.
// Records are read and written one operating system call each, 280 bytes at a time.

#include <cstdint>
#include <string>

#include "bank/files/file_calls.h"
#include "bank/records/question_record.h"

namespace bank {

class RecordFile {
  public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    // A file still open here is being abandoned because of an error already on its way, so
    // it is closed quietly.
    ~RecordFile();

    // Takes the name; the variable is closed afterwards.
    void bind(std::string name);
    const std::string& name() const { return name_; }
    bool isOpen() const { return open_; }

    // Opens the existing file with read and write access (so a read-only file fails here),
    // shared for reading and writing, at byte 0. A missing file is not created.
    void openForReading();
    // Creates the file, cutting an existing one to 0 bytes; same access and sharing.
    void create();
    // Creates the file only if the name is free (io_code::kFileExists otherwise).
    void createNew();
    // Opens the existing file for reading only, sharing everything; for inspection, which
    // must work on a read-only file and never change one. Writing then fails.
    void openReadOnly();

    // Each operation below fails with io_code::kInvalidHandle on a closed variable.

    // True when the position is at or past the file's size, compared in bytes. The size is
    // asked of the system each time; the position is the variable's own count of the bytes
    // its reads and writes moved (nothing else moves this handle), which spares a system
    // call per record.
    bool atEnd();
    // The bytes between the position and the file's end (0 at or past the end); the size is
    // asked of the system, as for atEnd.
    std::uint64_t bytesLeft();
    // Fewer than 280 bytes read is io_code::kReadBeyondEnd.
    void read(QuestionRecord& record);
    // The end test and the read in one system call: false, with the record untouched, when
    // the read finds no byte left (exactly when the end test holds); otherwise the read,
    // fewer than 280 bytes being io_code::kReadBeyondEnd as above. Halves the calls of a
    // read phase.
    bool readUnlessAtEnd(QuestionRecord& record);
    // One read call for the next record: the number of bytes it delivered, 0 at the end of
    // the file, fewer than 280 for a partial last record (which is then left to the caller).
    std::size_t readSome(QuestionRecord& record);
    // Fewer than 280 bytes written is io_code::kDiskFull.
    void write(const QuestionRecord& record);
    void flush();
    // The variable is closed afterwards, also when closing fails.
    void close();
    // Hands the open file's handle to the caller, who closes it (FileCalls::replace does);
    // the variable is closed afterwards.
    FileHandle release();

  private:
    void requireOpen() const;
    void openWith(const std::function<int(const std::string&, FileHandle&)>& call);

    std::string name_;
    FileHandle handle_ = 0;
    std::uint64_t position_ = 0;
    bool open_ = false;
};

}  // namespace bank
