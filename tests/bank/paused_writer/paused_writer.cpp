// A writer for the test of two writers on one folder, built natively and for Windows:
//
//   paused_writer run FOLDER LEVEL     restores the level
//   paused_writer pause FOLDER LEVEL   the same, but stops at its first write, with its
//                                      temporary file made and held, prints "paused" and
//                                      goes on when a line arrives on its input
//
// It prints "restored", or "failed: <message>" and ends with status 1.
#include <iostream>
#include <string>

#include "bank/files/file_calls.h"
#include "bank/base/in_out_error.h"
#include "bank/base/level_file_name.h"
#include "bank/restore.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: paused_writer run|pause FOLDER LEVEL\n";
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "pause") {
        bank::FileCalls& calls = bank::fileCalls();
        const bank::FileCalls real = calls;
        calls.write = [real, paused = false](bank::FileHandle handle, const void* buffer,
                                             std::size_t count, std::size_t& done) mutable {
            if (!paused) {
                paused = true;
                std::cout << "paused" << std::endl;
                std::string line;
                std::getline(std::cin, line);
            }
            return real.write(handle, buffer, count, done);
        };
    }
    try {
        bank::restoreLevelFile(bank::pathInFolder(argv[2], bank::levelFileName(argv[3])));
    } catch (const bank::EInOutError& error) {
        std::cout << "failed: " << error.what() << std::endl;
        return 1;
    }
    std::cout << "restored" << std::endl;
    return 0;
}
