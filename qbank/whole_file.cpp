#include "qbank/whole_file.h"

#include <fstream>
#include <iterator>

#include "qbank/utf8_path.h"

namespace qbank {

WholeFile readWholeFile(const std::string& utf8Path) {
    WholeFile file;
    std::ifstream in(pathFromUtf8(utf8Path), std::ios::binary);
    if (!in) {
        file.failure = "cannot be read";
        return file;
    }
    std::string bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxQuestionFileSize) {
            file.failure = "larger than 64 MiB, far more than a level's questions";
            return file;
        }
    }
    if (in.bad()) {
        file.failure = "cannot be read";
        return file;
    }
    file.bytes = std::move(bytes);
    return file;
}

bool writeWholeFile(const std::string& utf8Path, const std::string& bytes) {
    std::ofstream out(pathFromUtf8(utf8Path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace qbank
