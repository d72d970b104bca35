#pragma once
// Paths from and to UTF-8 text: arguments, level texts and output are UTF-8 everywhere, and
// std::filesystem turns them into what the platform's file calls take.

#include <filesystem>
#include <string>
#include <string_view>

namespace qbank {

std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace qbank
