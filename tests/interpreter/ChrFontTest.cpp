/*
 * Feeds stroked font images built by ChrFontWriter to TChrFont::Parse and checks what comes back.
 * One test compares the parsed header fields, tables and strokes with the values written. The
 * other two change or cut a good image and check that Parse refuses it or yields a font that can
 * still be walked. Helpers find the 0x1A mark and overwrite 16-bit words, so each damaged image
 * differs from a good one in a known place.
 */
#include "interpreter/ChrFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/interpreter/ChrFontWriter.h"

namespace nelvo::interp {
namespace {

using test::ChrFontWriter;

// Stores v low byte first, so 0xFFF0 becomes F0 FF. The vector is taken by value, which leaves the
// caller's image unchanged and lets calls be nested.
std::vector<uint8_t> PutWord(std::vector<uint8_t> b, size_t at, int32_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
  return b;
}

// Index of the first byte after the 0x1A mark. The bytes must contain that mark, since the loop
// ends only there. For the writer's 27-byte text the result is 28.
size_t SignatureEnd(const std::vector<uint8_t>& b) {
  size_t i = 0;
  while (b[i] != 0x1A) {
    ++i;
  }
  return i + 1;
}

TEST(ChrFontTest, ParsesHeaderTablesAndSignedStrokes) {
  ChrFontWriter w = ChrFontWriter::WithT();
  // The values 63 and -64 are the ends of the signed 7-bit range a stroke byte can hold; -3 is
  // stored as 0x7D and must come back negative.
  w.Glyphs['B'] = {
      7, {{TChrStroke::Move, -3, 63}, {TChrStroke::Draw, 63, -64}, {TChrStroke::Ignored, 1, 1}}};
  const std::vector<uint8_t> bytes = w.Bytes();
  const auto font = TChrFont::Parse(bytes);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Offset(), 0x80);
  // After the mark come the header size (2 bytes) and a name (4 bytes), so the data size word sits
  // 6 bytes further on, at 28 + 6 = 34.
  EXPECT_EQ(font->CHR_Pos(), static_cast<int32_t>(SignatureEnd(bytes) + 6));
  EXPECT_EQ(font->Min_Char(), 'A');
  EXPECT_EQ(font->Anzahl(), 'T' - 'A' + 1);
  EXPECT_EQ(font->Hoehe(), 40);
  EXPECT_EQ(font->Unter(), -7);
  EXPECT_EQ(font->VecTab(), 0x80 + 16);
  // Each offset entry takes two bytes: with 20 characters from A to T the widths start at 144 + 40
  // = 184.
  EXPECT_EQ(font->Breiten(), font->VecTab() + 2 * font->Anzahl());
  EXPECT_EQ(font->Chr_Length(), bytes.size());

  const auto& b = font->Strokes('B');
  // The end stroke closes the run in the file but is not part of the parsed list, so three strokes
  // remain.
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].Op, TChrStroke::Move);
  EXPECT_EQ(b[0].dx, -3);
  EXPECT_EQ(b[0].dy, 63);
  EXPECT_EQ(b[1].Op, TChrStroke::Draw);
  EXPECT_EQ(b[1].dx, 63);
  EXPECT_EQ(b[1].dy, -64);
  EXPECT_EQ(b[2].Op, TChrStroke::Ignored);
  EXPECT_EQ(font->CharBreite('B'), 7);
  EXPECT_EQ(font->CharBreite('T'), 20);
  EXPECT_EQ(font->Strokes('T').size(), 4u);
  // A character in range without strokes, and characters outside the font.
  EXPECT_TRUE(font->Strokes('C').empty());
  // '@' and 'U' are the direct neighbours of the range A to T, which catches an error of one at
  // either end; 0 and 255 are the extreme codes.
  for (const uint8_t c : {uint8_t{'@'}, uint8_t{'U'}, uint8_t{0}, uint8_t{255}}) {
    EXPECT_FALSE(font->HasChar(c)) << int{c};
    EXPECT_TRUE(font->Strokes(c).empty());
    EXPECT_EQ(font->CharBreite(c), 0);
  }
}

TEST(ChrFontTest, RefusesDamagedFonts) {
  const std::vector<uint8_t> good = ChrFontWriter::WithT().Bytes();
  const size_t p = SignatureEnd(good);
  const size_t offset = ChrFontWriter::HeaderSize;
  const size_t vecTab = offset + 16;
  std::vector<uint8_t> noMark = good;
  noMark[p - 1] = ' ';
  std::vector<uint8_t> markTooLate(130, ' ');
  markTooLate.push_back(0x1A);
  markTooLate.insert(markTooLate.end(), good.begin() + static_cast<ptrdiff_t>(p), good.end());
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<uint8_t> cutAfterMark(good.begin(), good.begin() + static_cast<ptrdiff_t>(p + 3));
  // Sizes that add up but leave no room for the data header.
  std::vector<uint8_t> tinyData =
      PutWord(PutWord(std::vector<uint8_t>(good.begin(), good.begin() + 0x84), p, 0x80), p + 6, 4);
  // More characters than the tables in the file hold.
  std::vector<uint8_t> countTooBig = good;
  // The second byte of the data header is the character count. At 255 the offset table alone would
  // need 510 bytes, while the whole image has 252.
  countTooBig[offset + 1] = 255;
  // The "T" entry of the offset table points past the end.
  std::vector<uint8_t> entryPastEnd = PutWord(good, vecTab + 2 * ('T' - 'A'), 0xFFF0);
  // The stroke run of "T" runs into the end of the file without an end stroke.
  std::vector<uint8_t> runWithoutEnd = good;
  // Sets the top bit in the first byte of the final 00 00 pair. Its operation bits change from 0
  // to 2, so the pair no longer ends the run.
  runWithoutEnd[runWithoutEnd.size() - 2] = 0x80;
  std::vector<uint8_t> huge(70000, 0);
  std::copy(good.begin(), good.end(), huge.begin());
  // "T" outside the font, and a "T" flat on the baseline.
  ChrFontWriter noT;
  noT.Glyphs['A'] = {5, {{TChrStroke::Draw, 5, 40}}};
  ChrFontWriter flatT = ChrFontWriter::WithT(0);
  ChrFontWriter belowT = ChrFontWriter::WithT(-10);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"no 0x1A", noMark},
      {"0x1A after 128 bytes", markTooLate},
      {"one byte short", truncated},
      {"cut after 0x1A", cutAfterMark},
      {"no data header", tinyData},
      {"count beyond tables", countTooBig},
      {"offset entry past end", entryPastEnd},
      {"stroke run without end", runWithoutEnd},
      {"70000 bytes", huge},
      {"no T", noT.Bytes()},
      {"T of height 0", flatT.Bytes()},
      {"T below the baseline", belowT.Bytes()},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(TChrFont::Parse(c.bytes)) << c.name;
  }
}

// Random damage and every truncation must be refused or parsed, never read
// out of bounds (the sanitizer build watches this).
TEST(ChrFontTest, SurvivesRandomAndTruncatedBytes) {
  ChrFontWriter w = ChrFontWriter::WithT();
  w.Glyphs['K'] = {9, {{TChrStroke::Move, 1, 2}, {TChrStroke::Draw, 3, 4}}};
  const std::vector<uint8_t> good = w.Bytes();
  // Stops one short of the full size, because the complete image is valid and would parse.
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(TChrFont::Parse(
        std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(n))))
        << n;
  }
  // The fixed seed repeats the same damage in each run, so a failure can be reproduced.
  std::mt19937 rng(17);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> b = good;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i) {
      b[rng() % b.size()] = static_cast<uint8_t>(rng());
    }
    // Random damage may hit bytes that do not matter, so both outcomes are allowed. An accepted
    // font has to answer for all 256 codes.
    if (const auto font = TChrFont::Parse(b)) {
      for (int c = 0; c < 256; ++c) {
        for (const TChrStroke& s : font->Strokes(static_cast<uint8_t>(c))) {
          EXPECT_LE(s.Op, TChrStroke::Draw);
        }
        (void)font->CharBreite(static_cast<uint8_t>(c));
      }
    }
  }
}

}  // namespace
}  // namespace nelvo::interp
