#pragma once

#include <string>
#include <string_view>

namespace nelvo::platform {

// U+FFFD, what a broken sequence decodes to.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at text[i], advancing i; a broken, overlong or
// surrogate sequence gives U+FFFD and consumes one byte. i must be below the
// text's size.
char32_t DecodeUtf8(std::string_view text, size_t& i);
// Appends the code point, which must be at most U+10FFFF, as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace nelvo::platform
