#pragma once

#include <cstdint>
#include <string>

namespace nelvo::core {

// A readable size for downloads: "Fehler" for -1, "1023 Byte", "1.5 KB",
// "1 MB", and sizes from 2^40 on in units of 2^40 with the program's " GB".
// Two decimals at most, halves to even, the process's decimal separator.
std::string GetSizeName(int64_t Size);

}  // namespace nelvo::core
