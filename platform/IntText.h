#pragma once

#include <cstdint>
#include <string_view>

namespace nelvo::platform {

// Reads a signed 32-bit integer in the run-time library's literal syntax:
// leading blanks, an optional sign, then decimal digits, or up to eight
// hexadecimal digits after "$", "x" or "0x" (x in either case; hexadecimal
// literals are bit patterns, so "$FFFFFFFF" is -1). False for anything else,
// including a decimal value outside 32 bits.
bool TryStrToInt(std::string_view text, int32_t& value);

}  // namespace nelvo::platform
