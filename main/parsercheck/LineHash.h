#pragma once

#include <cstdint>
#include <string_view>

namespace nelvo::main {

// CRC-32 of IEEE 802.3 (reflected, started with all ones, inverted); 0 for
// no bytes.
uint32_t CalcCRC32(const uint8_t* p, int64_t length);

// The hash of one line's UTF-8 bytes, optionally with tabs and blanks removed
// and each character lowered first.
uint32_t HashLine(std::string_view line, bool IgnoreCase, bool IgnoreBlanks);

}  // namespace nelvo::main
