#pragma once

#include <cstdint>
#include <string>

namespace nelvo::panels {

// A release's four-part version "a.b.c.d" as one number a*10^9 + b*10^6 +
// c*10^3 + d, so two versions compare as integers. An empty text gives 0;
// text after the fourth part is ignored. A part that is missing or not one
// to three decimal digits (0..999) raises EConvertError, a total of 2^32 or
// more ERangeError. Parts below 1000 keep the 64-bit sum far from overflow.
uint32_t GetVersionNumber(const std::string& s);

}  // namespace nelvo::panels
