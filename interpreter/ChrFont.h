#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace nelvo::interp {

// One stroke of a character: a pen move or draw to (dx, dy), font units,
// from the character's origin.
struct TChrStroke {
  enum : uint8_t { End = 0, Ignored = 1, Move = 2, Draw = 3 };
  uint8_t Op = End;
  int32_t dx = 0;
  int32_t dy = 0;
};

// The result code a font that cannot be used is refused with.
inline constexpr int32_t ChrFontInvalid = 4;

// One stroked vector font (".CHR"), parsed from the file's bytes. Every
// offset, count and stroke run is checked against the buffer when it is
// parsed, so a font that parses can be read without further bounds checks.
class TChrFont {
public:
  // The font, or nothing when the bytes are not a usable font: no 0x1A in
  // the first 128 bytes, sizes that do not add up, a table or a stroke run
  // beyond the end, 64 KB or more, or a "T" that never rises above the
  // baseline (its height scales every text).
  static std::optional<TChrFont> Parse(std::vector<uint8_t> data);

  int32_t Offset() const { return mOffset; }
  int32_t CHR_Pos() const { return mChrPos; }
  int32_t Anzahl() const { return mAnzahl; }
  int32_t Min_Char() const { return mMinChar; }
  int32_t VecStart() const { return mVecStart; }
  int32_t Hoehe() const { return mHoehe; }
  int32_t Unter() const { return mUnter; }
  int32_t VecTab() const { return mVecTab; }
  int32_t Breiten() const { return mBreiten; }
  uint16_t Chr_Length() const { return static_cast<uint16_t>(mPuffer.size()); }

  bool HasChar(uint8_t c) const { return c >= mMinChar && c < mMinChar + mAnzahl; }
  // Width in font units; 0 for a character outside the font.
  int32_t CharBreite(uint8_t c) const;
  // The strokes up to the end stroke (not included); empty outside the font.
  const std::vector<TChrStroke>& Strokes(uint8_t c) const;

private:
  TChrFont() = default;

  int32_t mOffset = 0;
  int32_t mChrPos = 0;
  int32_t mAnzahl = 0;
  int32_t mMinChar = 0;
  int32_t mVecStart = 0;
  int32_t mHoehe = 0;
  int32_t mUnter = 0;
  int32_t mVecTab = 0;
  int32_t mBreiten = 0;
  std::vector<uint8_t> mPuffer;
  // Decoded once at parse time, per character from Min_Char on.
  std::vector<std::vector<TChrStroke>> mStrokes;
};

}  // namespace nelvo::interp
