#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nelvo::modeller {

// Reads the whole file into bytes when it is a regular file. A missing
// file, a folder, a FIFO or a device counts as one that cannot be opened:
// false, at once, without waiting on a writer.
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes);

// Texts between UTF-8 and UTF-16, a broken sequence becoming U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view text);

}  // namespace nelvo::modeller
