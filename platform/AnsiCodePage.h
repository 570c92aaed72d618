#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {

// The 8-bit texts of stored records that came from Windows (layer names)
// are in code page 1252, while our texts are UTF-8.
//
// Utf8ToAnsi writes "?" for every character the code page lacks and for
// every broken UTF-8 sequence, so the result has one byte per character.
// AnsiToUtf8 takes every byte: the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, which Utf8ToAnsi turns back into those bytes.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

}  // namespace nelvo::platform
