/*
 * Decodes a whole font once in Parse, after which it only answers lookups. Parse finds the header
 * behind a marker byte, takes the table positions from it, decodes each character's strokes and
 * finally demands a usable height of "T". The lookups depend on HasChar and share the index c -
 * mMinChar; widths still come from the kept bytes, strokes from the decoded lists.
 */
#include "interpreter/ChrFont.h"

#include <algorithm>
#include <cstddef>

namespace nelvo::interp {

namespace {

constexpr size_t MaxFontBytes = 65535;  // the file length is kept in 16 bits
constexpr size_t SignatureSearch = 128;
constexpr size_t DataHeaderBytes = 16;

// Low byte first; the caller must have made sure that at + 1 lies inside the buffer.
int32_t Word(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | (d[at + 1] << 8);
}

// The low 7 bits as a signed value: 64 and above are negative.
int32_t Signed7(uint8_t b) {
  const int32_t v = b & 0x7F;
  return v >= 64 ? v - 128 : v;
}

// Gives Strokes something lasting to refer to when the character is not in the font.
const std::vector<TChrStroke>& NoStrokes() {
  static const std::vector<TChrStroke> none;
  return none;
}

}  // namespace

std::optional<TChrFont> TChrFont::Parse(std::vector<uint8_t> data) {
  const size_t size = data.size();
  if (size > MaxFontBytes) {
    return std::nullopt;
  }
  const auto searchEnd = data.begin() + static_cast<ptrdiff_t>(std::min(size, SignatureSearch));
  const auto mark = std::find(data.begin(), searchEnd, uint8_t{0x1A});
  if (mark == searchEnd) {
    return std::nullopt;
  }
  // With the mark at byte 40, p is 41: the data offset is read from bytes 41 and 42, the data size
  // from 47 and 48.
  const size_t p = static_cast<size_t>(mark - data.begin()) + 1;
  if (p + 8 > size) {
    return std::nullopt;
  }
  TChrFont font;
  font.mOffset = Word(data, p);
  font.mChrPos = static_cast<int32_t>(p + 6);
  const size_t dataSize = static_cast<size_t>(Word(data, p + 6));
  const size_t offset = static_cast<size_t>(font.mOffset);
  if (dataSize + offset != size || offset + DataHeaderBytes > size) {
    return std::nullopt;
  }
  font.mAnzahl = data[offset + 1];
  font.mMinChar = data[offset + 4];
  font.mVecStart = Word(data, offset + 5);
  font.mHoehe = data[offset + 8];
  font.mUnter = static_cast<int8_t>(data[offset + 10]);
  font.mVecTab = static_cast<int32_t>(offset + DataHeaderBytes);
  font.mBreiten = font.mVecTab + 2 * font.mAnzahl;
  // The widths follow the table of 2-byte stroke offsets, so checking their end covers both
  // tables.
  if (static_cast<size_t>(font.mBreiten + font.mAnzahl) > size) {
    return std::nullopt;
  }
  font.mStrokes.resize(static_cast<size_t>(font.mAnzahl));
  for (int32_t i = 0; i < font.mAnzahl; ++i) {
    size_t at = offset + static_cast<size_t>(font.mVecStart) +
                static_cast<size_t>(Word(data, static_cast<size_t>(font.mVecTab + 2 * i)));
    std::vector<TChrStroke>& strokes = font.mStrokes[static_cast<size_t>(i)];
    for (;; at += 2) {
      // The run must reach its end stroke inside the file.
      if (at + 2 > size) {
        return std::nullopt;
      }
      const uint8_t b1 = data[at];
      const uint8_t b2 = data[at + 1];
      // The top bits of both bytes form the code: 0x80, 0x85 gives 3, a draw to (0, 5).
      const auto op = static_cast<uint8_t>(((b1 >> 7) << 1) | (b2 >> 7));
      if (op == TChrStroke::End) {
        break;
      }
      strokes.push_back({op, Signed7(b1), Signed7(b2)});
    }
  }
  int32_t tHeight = 0;
  if (font.HasChar('T')) {
    for (const TChrStroke& s : font.Strokes('T')) {
      if (s.Op == TChrStroke::Move || s.Op == TChrStroke::Draw) {
        tHeight = std::max(tHeight, s.dy);
      }
    }
  }
  if (tHeight <= 0) {
    return std::nullopt;
  }
  // Handed over last, since everything above reads data; CharBreite can be used only from here on.
  font.mPuffer = std::move(data);
  return font;
}

int32_t TChrFont::CharBreite(uint8_t c) const {
  return HasChar(c) ? mPuffer[static_cast<size_t>(mBreiten + c - mMinChar)] : 0;
}

const std::vector<TChrStroke>& TChrFont::Strokes(uint8_t c) const {
  return HasChar(c) ? mStrokes[static_cast<size_t>(c - mMinChar)] : NoStrokes();
}

}  // namespace nelvo::interp
