#pragma once

#include <cstdint>
#include <string_view>

// Reading the value of a program word. Every function gives 0 on success and
// 1 on failure, with Value 0 then; none of them logs. Program text is outside
// input, so anything but the exact forms below fails.
namespace nelvo::interp {

// A decimal integer with an optional sign that fits 32 bits.
int32_t cStrToI(std::string_view s, int32_t& Value);
// An unsigned decimal integer that fits 32 bits.
int32_t cStrToDW(std::string_view s, uint32_t& Value);
// A finite decimal real with "." as separator; failing that, the same text
// with every "," read as ".".
int32_t cStrToE(std::string_view s, double& Value);
// "0b" and binary digits, "0x" and hexadecimal digits (both prefixes in
// lower case, at most 32 significant bits), or else cStrToDW.
int32_t cStrToBinHexDW(std::string_view s, uint32_t& Value);

}  // namespace nelvo::interp
