#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/Utf8.h"

namespace nelvo::test {

// Settings text as Windows editors save it.
inline std::string WithUtf8Mark(std::string_view text) {
  return "\xEF\xBB\xBF" + std::string(text);
}

// UTF-16 with its byte-order mark, from UTF-8 text.
inline std::string AsUtf16(std::string_view text, bool bigEndian = false, bool mark = true) {
  std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = platform::DecodeUtf8(text, i);
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return bytes;
}

// The same bytes on every run: a settings file damaged beyond reading.
inline std::string RandomBytes(size_t count) {
  std::mt19937 generator(54);
  std::string bytes;
  for (size_t i = 0; i < count; ++i) {
    bytes += static_cast<char>(generator() & 0xFF);
  }
  return bytes;
}

}  // namespace nelvo::test
