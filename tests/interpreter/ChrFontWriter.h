#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "interpreter/ChrFont.h"

namespace nelvo::test {

// Writes synthetic stroked fonts for the tests: the signature text up to
// 0x1A, the header size and data size, the data header, the offset and width
// tables and the 2-byte strokes of each character.
struct ChrGlyph {
  uint8_t Width = 0;
  std::vector<interp::TChrStroke> Strokes;  // the end stroke is added
};

struct ChrFontWriter {
  uint8_t MinChar = 'A';
  std::map<uint8_t, ChrGlyph> Glyphs;  // characters missing in the range get no strokes

  static constexpr size_t HeaderSize = 0x80;

  // A font whose "T" is a bar at height h with a stem down to the baseline.
  static ChrFontWriter WithT(int32_t h = 40, uint8_t width = 20);

  std::vector<uint8_t> Bytes() const;
  void Write(const std::filesystem::path& file) const;
};

inline std::vector<uint8_t> EncodeStroke(const interp::TChrStroke& s) {
  return {static_cast<uint8_t>(((s.Op >> 1) << 7) | (s.dx & 0x7F)),
          static_cast<uint8_t>(((s.Op & 1) << 7) | (s.dy & 0x7F))};
}

}  // namespace nelvo::test
