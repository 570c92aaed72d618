/*
 * Builds a small stroked font in memory, so tests need no font file of their own. Bytes first
 * collects strokes, offsets and widths per character, because the sizes in the headers depend on
 * them, and then appends the parts in file order. WithT supplies a ready glyph set, and Write
 * stores the same bytes on disk.
 */
#include "tests/interpreter/ChrFontWriter.h"

#include <fstream>
#include <string>

namespace nelvo::test {

using interp::TChrStroke;

// The bar runs from x 0 to 20 and the stem stands at x 10, whatever the width; width only goes
// into the width table.
ChrFontWriter ChrFontWriter::WithT(int32_t h, uint8_t width) {
  ChrFontWriter w;
  w.MinChar = 'A';
  w.Glyphs['T'] = {width,
                   {{TChrStroke::Move, 0, h},
                    {TChrStroke::Draw, 20, h},
                    {TChrStroke::Move, 10, h},
                    {TChrStroke::Draw, 10, 0}}};
  return w;
}

std::vector<uint8_t> ChrFontWriter::Bytes() const {
  // The map is sorted, so its last key ends the range. Without glyphs last is MinChar - 1, which
  // gives a count of 0 and skips the loop.
  const int32_t last = Glyphs.empty() ? MinChar - 1 : Glyphs.rbegin()->first;
  const int32_t count = last - MinChar + 1;
  std::vector<uint8_t> strokes;
  std::vector<uint8_t> offsets;
  std::vector<uint8_t> widths;
  // c is wider than a byte on purpose: with a last character of 255 a uint8_t counter would wrap
  // and never pass it.
  for (int32_t c = MinChar; c <= last; ++c) {
    // The offset is taken before the character's strokes are appended and counts from the start of
    // the stroke data. In WithT, 19 empty characters of 2 bytes each precede "T", so its offset is
    // 38.
    offsets.push_back(static_cast<uint8_t>(strokes.size() & 0xFF));
    offsets.push_back(static_cast<uint8_t>(strokes.size() >> 8));
    const auto it = Glyphs.find(static_cast<uint8_t>(c));
    widths.push_back(it == Glyphs.end() ? 0 : it->second.Width);
    if (it != Glyphs.end()) {
      for (const TChrStroke& s : it->second.Strokes) {
        const auto b = EncodeStroke(s);
        strokes.insert(strokes.end(), b.begin(), b.end());
      }
    }
    strokes.push_back(0);
    strokes.push_back(0);
  }
  const std::string sig = "PK\b\bBGI Stroked font test\r\n";
  std::vector<uint8_t> out(sig.begin(), sig.end());
  out.push_back(0x1A);
  // Has to match what is appended below the header; for WithT it is 16 + 40 + 20 + 48 = 124.
  const size_t dataSize = 16 + offsets.size() + widths.size() + strokes.size();
  const auto word = [&](size_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  word(HeaderSize);
  out.insert(out.end(), {'T', 'E', 'S', 'T'});
  word(dataSize);
  // Pads with zeros up to 0x80, so the data header starts exactly where the header size word says.
  out.resize(HeaderSize, 0);
  // Counted from the data header, not from the start of the file: 76 for WithT.
  const size_t vecStart = 16 + offsets.size() + widths.size();
  const uint8_t header[16] = {'+',
                              static_cast<uint8_t>(count),
                              0,
                              0,
                              MinChar,
                              static_cast<uint8_t>(vecStart & 0xFF),
                              static_cast<uint8_t>(vecStart >> 8),
                              0,
                              40,
                              0,
                              static_cast<uint8_t>(-7),
                              0,
                              0,
                              0,
                              0,
                              0};
  out.insert(out.end(), std::begin(header), std::end(header));
  out.insert(out.end(), offsets.begin(), offsets.end());
  out.insert(out.end(), widths.begin(), widths.end());
  out.insert(out.end(), strokes.begin(), strokes.end());
  return out;
}

void ChrFontWriter::Write(const std::filesystem::path& file) const {
  const std::vector<uint8_t> b = Bytes();
  // Binary mode matters, as text mode on Windows would expand each 0x0A byte, and a stroke with dx
  // 10 contains one.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace nelvo::test
