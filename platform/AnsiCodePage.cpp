#include "platform/AnsiCodePage.h"

#include <array>
#include <cstdint>

#include "platform/Utf8.h"

namespace nelvo::platform {

namespace {

// Bytes 0x80 to 0x9F of code page 1252; the rest are Latin-1. The five
// undefined bytes map to the control character of their own number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

char32_t fromAnsi(uint8_t b) {
  return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
}

char toAnsi(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
    return static_cast<char>(cp);
  for (size_t k = 0; k < kHigh.size(); ++k) {
    if (kHigh[k] == cp)
      return static_cast<char>(0x80 + k);
  }
  return '?';
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();)
    out += toAnsi(DecodeUtf8(utf8, i));
  return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (const char c : ansi)
    AppendUtf8(out, fromAnsi(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace nelvo::platform
