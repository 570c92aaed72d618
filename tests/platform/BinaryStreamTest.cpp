/*
 * Pins down the byte format of BinaryWriter and checks that BinaryReader takes it back. Numbers
 * are little-endian, and texts carry a 32-bit length in front. The reader must raise EStreamError
 * when the bytes run out, and must compare lengths and counts with the bytes left before it
 * allocates. Seeking, handing over the data and saving to files are covered as well.
 * AllocationWatch supplies the largest allocation for the test of huge lengths.
 */
#include "platform/BinaryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/Exceptions.h"
#include "tests/platform/AllocationWatch.h"
#include "tests/support/TempDir.h"

namespace nelvo::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Runs one write step on a fresh writer, so the result holds just the bytes of that step.
Bytes written(const std::function<void(BinaryWriter&)>& write) {
  BinaryWriter w;
  write(w);
  return w.Data();
}

TEST(BinaryStreamTest, ValuesAreWrittenLittleEndianByteForByte) {
  struct Case {
    const char* what;
    std::function<void(BinaryWriter&)> write;
    Bytes bytes;
  };
  // The expected bytes are spelled out because a round trip alone would not notice a format
  // changed on both sides. The length of a wide text counts 16-bit units, not characters or bytes:
  // ä takes one unit and the G clef U+1D11E takes the pair D834 DD1E, so the last case starts with
  // 3.
  const Case cases[] = {
      {"int8", [](BinaryWriter& w) { w.WriteInt8(-2); }, {0xFE}},
      {"int16", [](BinaryWriter& w) { w.WriteInt16(-2); }, {0xFE, 0xFF}},
      {"uint16", [](BinaryWriter& w) { w.WriteUInt16(0x8001); }, {0x01, 0x80}},
      {"int32", [](BinaryWriter& w) { w.WriteInt32(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"uint32", [](BinaryWriter& w) { w.WriteUInt32(0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
      {"int64",
       [](BinaryWriter& w) { w.WriteInt64(0x0102030405060708); },
       {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
      {"single", [](BinaryWriter& w) { w.WriteSingle(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
      {"double",
       [](BinaryWriter& w) { w.WriteDouble(-2.0); },
       {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0}},
      {"booleans",
       [](BinaryWriter& w) {
         w.WriteBoolean(true);
         w.WriteBoolean(false);
       },
       {0x01, 0x00}},
      {"byte text",
       [](BinaryWriter& w) { w.WriteString("Default"); },
       {7, 0, 0, 0, 'D', 'e', 'f', 'a', 'u', 'l', 't'}},
      {"empty text", [](BinaryWriter& w) { w.WriteString(""); }, {0, 0, 0, 0}},
      {"wide text", [](BinaryWriter& w) { w.WriteWideString("Ce"); }, {2, 0, 0, 0, 'C', 0, 'e', 0}},
      {"wide text beyond the BMP",
       [](BinaryWriter& w) { w.WriteWideString("\xC3\xA4\xF0\x9D\x84\x9E"); },  // ä, G clef
       {3, 0, 0, 0, 0xE4, 0x00, 0x34, 0xD8, 0x1E, 0xDD}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(written(c.write), c.bytes) << c.what;
}

TEST(BinaryStreamTest, EveryValueReadsBackAsWritten) {
  BinaryWriter w;
  // The stream stores no type marks, so the reads below must follow in exactly this order. The
  // values are mostly the limits of their types, where a wrong width or sign would show.
  w.WriteInt8(std::numeric_limits<int8_t>::min());
  w.WriteUInt8(255);
  w.WriteInt16(std::numeric_limits<int16_t>::min());
  w.WriteUInt16(65535);
  w.WriteInt32(std::numeric_limits<int32_t>::min());
  w.WriteUInt32(4000000000u);
  w.WriteInt64(std::numeric_limits<int64_t>::min());
  w.WriteUInt64(std::numeric_limits<uint64_t>::max());
  w.WriteSingle(-0.0f);
  w.WriteSingle(std::numeric_limits<float>::denorm_min());
  w.WriteDouble(std::numeric_limits<double>::infinity());
  w.WriteDouble(0.1);
  w.WriteString("Fr\xC3\xA4se \xFF raw");  // bytes kept even where they are no UTF-8
  w.WriteWideString("\xE2\x8C\x80 6 mm \xF0\x9D\x84\x9E");
  w.WriteWideString(u"x\xD800y");  // a lone surrogate is stored as it is

  BinaryReader r(w.Data());
  EXPECT_EQ(r.ReadInt8(), std::numeric_limits<int8_t>::min());
  EXPECT_EQ(r.ReadUInt8(), 255);
  EXPECT_EQ(r.ReadInt16(), std::numeric_limits<int16_t>::min());
  EXPECT_EQ(r.ReadUInt16(), 65535);
  EXPECT_EQ(r.ReadInt32(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(r.ReadUInt32(), 4000000000u);
  EXPECT_EQ(r.ReadInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(r.ReadUInt64(), std::numeric_limits<uint64_t>::max());
  const float negativeZero = r.ReadSingle();
  // Negative zero compares equal to 0.0f, so only signbit shows that the sign bit survived.
  EXPECT_TRUE(negativeZero == 0.0f && std::signbit(negativeZero));
  EXPECT_EQ(r.ReadSingle(), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(r.ReadDouble(), std::numeric_limits<double>::infinity());
  // Exact comparison is right here, since the same eight bytes come back and nothing is rounded.
  EXPECT_EQ(r.ReadDouble(), 0.1);
  EXPECT_EQ(r.ReadString(), "Fr\xC3\xA4se \xFF raw");
  EXPECT_EQ(r.ReadWideString(), "\xE2\x8C\x80 6 mm \xF0\x9D\x84\x9E");
  EXPECT_EQ(r.ReadWideString(), "x\xEF\xBF\xBDy");  // read as text it becomes U+FFFD
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryStreamTest, BrokenUtf8BecomesReplacementCharactersInWideText) {
  // A stray continuation byte, a truncated sequence, an overlong "/" and a
  // UTF-8 encoded surrogate: each broken byte gives one U+FFFD.
  BinaryWriter w;
  // The literals are split because a hex escape takes every hex digit that follows: "\x80b" would
  // be read as one escape. The broken bytes after a, b, c and d number 1, 2, 2 and 3, which gives
  // the eight replacement characters expected below.
  w.WriteWideString(
      "a\x80"
      "b\xE2\x8C"
      "c\xC0\xAF"
      "d\xED\xA0\x80");
  BinaryReader r(w.Data());
  EXPECT_EQ(r.ReadWideString16(),
            u"a\xFFFD"
            "b\xFFFD\xFFFD"
            "c\xFFFD\xFFFD"
            "d\xFFFD\xFFFD\xFFFD");
}

TEST(BinaryStreamTest, AnyNonZeroByteReadsAsTrue) {
  BinaryReader r(Bytes{0x00, 0x01, 0x02, 0xFF});
  EXPECT_FALSE(r.ReadBoolean());
  EXPECT_TRUE(r.ReadBoolean());
  EXPECT_TRUE(r.ReadBoolean());
  EXPECT_TRUE(r.ReadBoolean());
}

TEST(BinaryStreamTest, AShortStreamRaisesAndSaysWhere) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::function<void(BinaryReader&)> read;
  };
  // Each stream ends before its value does. The wide text announces one unit, which is two bytes,
  // but has only one. The negative length is -1 when read as a signed 32-bit number.
  const Case cases[] = {
      {"uint8 of nothing", {}, [](BinaryReader& r) { r.ReadUInt8(); }},
      {"int16", {1}, [](BinaryReader& r) { r.ReadInt16(); }},
      {"int32", {1, 2, 3}, [](BinaryReader& r) { r.ReadInt32(); }},
      {"int64", {1, 2, 3, 4, 5, 6, 7}, [](BinaryReader& r) { r.ReadInt64(); }},
      {"single", {0, 0, 0x80}, [](BinaryReader& r) { r.ReadSingle(); }},
      {"double", {0, 0, 0, 0}, [](BinaryReader& r) { r.ReadDouble(); }},
      {"length of a text", {5, 0}, [](BinaryReader& r) { r.ReadString(); }},
      {"text ends early", {5, 0, 0, 0, 'a', 'b'}, [](BinaryReader& r) { r.ReadString(); }},
      {"odd wide text", {1, 0, 0, 0, 'a'}, [](BinaryReader& r) { r.ReadWideString(); }},
      {"negative length", {0xFF, 0xFF, 0xFF, 0xFF}, [](BinaryReader& r) { r.ReadString(); }},
      {"bytes", {1, 2}, [](BinaryReader& r) { r.ReadBytes(3); }},
      {"skip", {1, 2}, [](BinaryReader& r) { r.Skip(3); }},
  };
  for (const Case& c : cases) {
    BinaryReader r(c.bytes);
    try {
      c.read(r);
      // Unlike FAIL, this records the failure and lets the remaining cases run.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EStreamError& e) {
      EXPECT_NE(std::string(e.what()).find("Stream read error"), std::string::npos) << c.what;
    }
  }

  BinaryReader r(Bytes{1, 2, 3, 4, 5, 6});
  // Moves the position to 2 so that the message can be checked with a position other than zero: of
  // six bytes, four are left and eight are wanted.
  r.ReadUInt16();
  try {
    r.ReadUInt64();
    FAIL() << "no error";
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "Stream read error: 8 bytes wanted at position 2, 4 bytes left");
  }
}

TEST(BinaryStreamTest, HugeLengthsAndCountsAreRefusedBeforeAnyAllocation) {
  // The first four bytes are the length 0x7FFFFFFF, or 2147483647, with only four bytes of text
  // behind it.
  const Bytes hugeText = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c', 'd'};
  {
    // The watch is confined to this block, so later allocations are not recorded. The limit of
    // 4096 leaves room for small allocations while catching a buffer sized by the false length.
    const test::AllocationWatch watch;
    BinaryReader bytes(hugeText);
    EXPECT_THROW(bytes.ReadString(), EStreamError);
    BinaryReader wide(hugeText);
    EXPECT_THROW(wide.ReadWideString(), EStreamError);
    BinaryReader wide16(hugeText);
    EXPECT_THROW(wide16.ReadWideString16(), EStreamError);
    EXPECT_LT(watch.Largest(), 4096u);
  }

  // A count that fits the bytes left passes; one item more does not.
  BinaryReader r(Bytes(24, 0));
  // Two items of 12 bytes fill the 24 bytes exactly, while three would need 36. An item size of 0
  // is accepted too.
  EXPECT_EQ(r.CheckCount(2, 12), 2u);
  EXPECT_EQ(r.CheckCount(24, 0), 24u);
  EXPECT_THROW(r.CheckCount(3, 12), EStreamError);
  EXPECT_THROW(r.CheckCount(-1, 12), EStreamError);
  EXPECT_THROW(r.CheckCount(std::numeric_limits<int64_t>::max(), 1), EStreamError);
  // The check goes by the bytes left, not the whole stream: with 4 left even one item of 12 is too
  // much, but a count of zero still passes.
  r.Skip(20);
  EXPECT_EQ(r.Remaining(), 4u);
  EXPECT_THROW(r.CheckCount(1, 12), EStreamError);
  EXPECT_EQ(r.CheckCount(0, 12), 0u);
}

TEST(BinaryStreamTest, ACountCanBeFilledInAfterItsItems) {
  BinaryWriter w;
  // Holds the place of the count, which is overwritten once the items are written.
  w.WriteInt32(0);
  w.WriteUInt16(7);
  w.WriteUInt16(8);
  const size_t end = w.Position();
  w.Seek(0);
  w.WriteInt32(2);
  // Writing in the middle replaces bytes without cutting off or moving what follows, so the size
  // stays 4 + 2 + 2 = 8.
  EXPECT_EQ(w.Size(), 8u);
  // Without going back to the end, the next byte would overwrite the first item at position 4.
  w.Seek(end);
  w.WriteUInt8(9);
  EXPECT_EQ(w.Data(), (Bytes{2, 0, 0, 0, 7, 0, 8, 0, 9}));
  // The data is now 9 bytes long. Position 9, just behind the last byte, is allowed, as the reader
  // shows below; position 10 is not.
  EXPECT_THROW(w.Seek(10), EStreamError);

  // TakeData leaves the writer empty, so the contents have to be compared before this call.
  BinaryReader r(w.TakeData());
  EXPECT_TRUE(w.Data().empty());
  r.Seek(4);
  EXPECT_EQ(r.ReadUInt16(), 7);
  r.Seek(9);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_THROW(r.Seek(10), EStreamError);
}

TEST(BinaryStreamTest, FilesHoldExactlyTheStreamsBytes) {
  test::TempDir dir;
  const std::string name = (dir / "DefaultLayer.lay").string();
  BinaryWriter w;
  w.WriteString("Layer 1");
  w.WriteDouble(2.5);
  w.SaveToFile(name);
  w.Seek(0);
  // Overwrites the length 7 of "Layer 1" with 0. The write position is then 4, yet the save must
  // still cover the whole data.
  w.WriteInt32(0);  // a second save replaces the file
  w.SaveToFile(name);

  BinaryReader r = BinaryReader::LoadFromFile(name);
  // 4 bytes of length, 7 of text and 8 of the double make 19; a save that appended would give 38.
  EXPECT_EQ(r.Size(), 4u + 7u + 8u);
  EXPECT_EQ(r.ReadString(), "");
  EXPECT_THROW(BinaryReader::LoadFromFile((dir / "missing.lay").string()), EStreamError);
  EXPECT_THROW(w.SaveToFile((dir / "no" / "such.lay").string()), EStreamError);
}

}  // namespace
}  // namespace nelvo::platform
