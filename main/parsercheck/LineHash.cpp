/*
 * Reduces a text line to a 32-bit checksum after optional blank removal and lowering, so that
 * lines can be compared as numbers.
 */
#include "main/parsercheck/LineHash.h"

#include <array>
#include <cwctype>
#include <string>

#include "platform/Utf8.h"

namespace nelvo::main {

namespace {

// Each entry is one byte value put through eight single-bit steps, so CalcCRC32 can take whole
// bytes. Entry 0x80 shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) {
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> CrcTable = MakeTable();

std::string Lowered(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  // The loop has no step of its own: DecodeUtf8 moves i past each character.
  for (size_t i = 0; i < line.size();) {
    const char32_t c = platform::DecodeUtf8(line, i);
    const auto lower = static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
    platform::AppendUtf8(out, lower <= 0x10FFFF ? lower : c);
  }
  return out;
}

}  // namespace

uint32_t CalcCRC32(const uint8_t* p, int64_t length) {
  // The loop would agree for no bytes, since ~0xFFFFFFFF is 0.
  if (length < 1) {
    return 0;
  }
  uint32_t crc = 0xFFFFFFFFu;
  for (int64_t i = 0; i < length; ++i) {
    crc = CrcTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  }
  return ~crc;
}

// The view is redirected to text and lowered, which therefore live until the return. With both
// options "G1 X5" and "g1x5" hash alike.
uint32_t HashLine(std::string_view line, bool IgnoreCase, bool IgnoreBlanks) {
  std::string text;
  if (IgnoreBlanks) {
    text.reserve(line.size());
    for (const char c : line) {
      if (c != '\t' && c != ' ') {
        text += c;
      }
    }
    line = text;
  }
  std::string lowered;
  if (IgnoreCase) {
    lowered = Lowered(line);
    line = lowered;
  }
  return CalcCRC32(reinterpret_cast<const uint8_t*>(line.data()),
                   static_cast<int64_t>(line.size()));
}

}  // namespace nelvo::main
