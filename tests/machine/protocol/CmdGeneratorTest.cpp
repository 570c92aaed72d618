/*
 * Pins down how TCmdGenerator builds a block: a command code, a length byte, then sub-commands
 * that each carry their own code and data length. Each Add call appends at Index, and GetBufSize
 * comes last, as the tests read the block's length byte after it. The failure tests compare the
 * whole buffer with a copy taken before, because a refused Add must leave neither a partial
 * sub-command nor a moved Index.
 */
#include "machine/protocol/CmdGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Hex.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

using test::Hex;
using test::ToHex;

// Copies the bytes from offset `from` to the end of the block, so a test can look at the latest
// sub-command alone. Offset 2 is the first byte behind the block's code and length.
std::vector<std::uint8_t> Appended(const TCmdGenerator& g, std::int32_t from) {
  auto block = g.Block();
  return {block.begin() + from, block.end()};
}

TEST(CmdGeneratorTest, EmptyBlockIsCodeAndZeroLength) {
  TCmdGenerator g(111);
  EXPECT_EQ(g.GetBufSize(), 2);
  EXPECT_EQ(ToHex(g.Block()), "6F 00");
  EXPECT_EQ(g.StartupCommand(), 111);
}

TEST(CmdGeneratorTest, SubCommandsAreLittleEndianInNameOrder) {
  TCmdGenerator g(111);
  // The data length is 1 + 4 + 2 + 2 + 2 = 11, hence 0B after the code 68; the sub-command takes
  // 13 bytes, so the next one starts at 15.
  g.Add_Byte_Long_Word_Word_Word(104, 0, 1000, 10, 20, 30);
  EXPECT_EQ(ToHex(Appended(g, 2)), "68 0B 00 E8 03 00 00 0A 00 14 00 1E 00");
  g.Add_Byte_Byte_Byte(33, 1, 2, 3);
  EXPECT_EQ(ToHex(Appended(g, 15)), "21 03 01 02 03");
  g.Add_Long(38, -2);
  EXPECT_EQ(ToHex(Appended(g, 20)), "26 04 FE FF FF FF");
  // Two zero bytes follow the word, so the data length is 6 where the named fields alone would
  // give 4.
  g.Add_Byte_Byte_Word(114, 100, 17, 0xBEEF);
  EXPECT_EQ(ToHex(Appended(g, 26)), "72 06 64 11 EF BE 00 00");
  EXPECT_EQ(g.GetBufSize(), 34);
  // The length byte leaves out the two header bytes: 34 - 2 = 32.
  EXPECT_EQ(g.Block()[1], 32);
}

TEST(CmdGeneratorTest, WideCodeAbove255ChangesNothing) {
  TCmdGenerator g(111);
  g.Add_Byte(5, 7);
  // Takes all of the buffer, not just the block, so that a stray write behind Index would show up
  // too.
  const std::vector<std::uint8_t> before(g.GetBufPtr(), g.GetBufPtr() + TCmdGenerator::kBufferSize);
  EXPECT_THROW(g.Add_Long(300, 5), platform::ERangeError);
  EXPECT_THROW(g.Add_Long_Long(-1, 1, 2), platform::ERangeError);
  EXPECT_THROW(g.Add_Long_Long_Long(256, 1, 2, 3), platform::ERangeError);
  EXPECT_THROW(g.Add_Word_Word_Byte(0x1FF, 1, 2, 3), platform::ERangeError);
  // Still 2 header bytes plus the 3 of Add_Byte.
  EXPECT_EQ(g.Index(), 5);
  EXPECT_EQ(std::vector<std::uint8_t>(g.GetBufPtr(), g.GetBufPtr() + TCmdGenerator::kBufferSize),
            before);
}

TEST(CmdGeneratorTest, EveryAddWritesItsDataLengthAndTotal) {
  struct Case {
    const char* name;
    std::function<void(TCmdGenerator&)> add;
    int dataLen;
    int total;
  };
  const Case cases[] = {
      {"Add", [](auto& g) { g.Add(1); }, 0, 2},
      {"Add_Byte", [](auto& g) { g.Add_Byte(1, 2); }, 1, 3},
      {"Add_Word", [](auto& g) { g.Add_Word(1, 2); }, 2, 4},
      {"Add_Byte_Long", [](auto& g) { g.Add_Byte_Long(1, 2, 3); }, 5, 7},
      {"Add_Byte_Word_Word", [](auto& g) { g.Add_Byte_Word_Word(1, 2, 3, 4); }, 5, 7},
      {"Add_Byte_Byte_Byte", [](auto& g) { g.Add_Byte_Byte_Byte(1, 2, 3, 4); }, 3, 5},
      {"Add_Byte_Long_Long", [](auto& g) { g.Add_Byte_Long_Long(1, 2, 3, 4); }, 9, 11},
      {"Add_Byte_Long_Word_Word_Word",
       [](auto& g) { g.Add_Byte_Long_Word_Word_Word(1, 2, 3, 4, 5, 6); }, 11, 13},
      {"Add_Byte_Long_Long_Word_Word_Word",
       [](auto& g) { g.Add_Byte_Long_Long_Word_Word_Word(1, 2, 3, 4, 5, 6, 7); }, 15, 17},
      {"Add_Byte_Long_Long_Long", [](auto& g) { g.Add_Byte_Long_Long_Long(1, 2, 3, 4, 5); }, 13,
       15},
      {"Add_Byte_Long_Long_Long_Word_Word_Word",
       [](auto& g) { g.Add_Byte_Long_Long_Long_Word_Word_Word(1, 2, 3, 4, 5, 6, 7, 8); }, 19, 21},
      {"Add_Byte_Long_Long_Long_Long",
       [](auto& g) { g.Add_Byte_Long_Long_Long_Long(1, 2, 3, 4, 5, 6); }, 17, 19},
      {"Add_Byte_Long_Long_Long_LONG_Word_Word_Word",
       [](auto& g) { g.Add_Byte_Long_Long_Long_LONG_Word_Word_Word(1, 2, 3, 4, 5, 6, 7, 8, 9); },
       23, 25},
      {"Add_Long", [](auto& g) { g.Add_Long(1, 2); }, 4, 6},
      {"Add_Long_Long", [](auto& g) { g.Add_Long_Long(1, 2, 3); }, 8, 10},
      {"Add_Long_Long_Long", [](auto& g) { g.Add_Long_Long_Long(1, 2, 3, 4); }, 12, 14},
      {"Add_Word_Word_Byte", [](auto& g) { g.Add_Word_Word_Byte(1, 2, 3, 4); }, 5, 7},
      {"Add_Byte_Byte_Word", [](auto& g) { g.Add_Byte_Byte_Word(1, 2, 3, 4); }, 6, 8},
      {"Add_Byte_Byte_Long_Long_Long_Long",
       [](auto& g) { g.Add_Byte_Byte_Long_Long_Long_Long(1, 2, 3, 4, 5, 6, 7, 8); }, 19, 21},
      {"Add_Byte_Byte_Long_Long_Long_Long_Word_Word_Word",
       [](auto& g) {
         // Eleven arguments are the code and ten values, one value more than the name lists. The
         // 25 data bytes are likewise the 2 + 16 + 6 = 24 the name spells, plus one.
         g.Add_Byte_Byte_Long_Long_Long_Long_Word_Word_Word(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
       },
       25, 27},
  };
  for (const auto& c : cases) {
    TCmdGenerator g(111);
    g.Add_Byte(9, 9);  // not at the start, so offsets are relative
    c.add(g);
    // The 5 bytes before are the header (2) and the first Add_Byte (3). In each case the total is
    // the data length plus 2, for the sub-command's own code and length.
    EXPECT_EQ(g.Index(), 5 + c.total) << c.name;
    EXPECT_EQ(g.Block()[5], 1) << c.name;
    EXPECT_EQ(g.Block()[6], c.dataLen) << c.name;
  }
}

// Fills the block with raw bytes up to leaving `free` bytes of the buffer.
TCmdGenerator NearlyFull(std::size_t free) {
  TCmdGenerator g(111);
  // The 2 is the block header, already in the buffer. With 6 bytes to leave, 1024 - 2 - 6 = 1016
  // raw bytes bring Index to 1018.
  g.AddBlock(std::vector<std::uint8_t>(TCmdGenerator::kBufferSize - 2 - free, 0x5A));
  return g;
}

TEST(CmdGeneratorTest, AddThatWouldPassTheLastByteChangesNothing) {
  auto g = NearlyFull(6);
  g.Add_Long(38, 0x01020304);  // exactly fills bytes 1018..1023
  EXPECT_EQ(g.Index(), 1024);
  EXPECT_EQ(ToHex(Appended(g, 1018)), "26 04 04 03 02 01");

  g = NearlyFull(6);
  const std::vector<std::uint8_t> before(g.GetBufPtr(), g.GetBufPtr() + TCmdGenerator::kBufferSize);
  EXPECT_THROW(g.Add_Byte_Long(1, 2, 3), platform::ERangeError);  // 7 bytes
  EXPECT_THROW(g.AddBlock(std::vector<std::uint8_t>(7, 1)), platform::ERangeError);
  EXPECT_THROW(
      g.Add_Byte_Byte_Long_Long_Long_Long_Word_Word_Word(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11),
      platform::ERangeError);
  EXPECT_EQ(g.Index(), 1018);
  EXPECT_EQ(std::vector<std::uint8_t>(g.GetBufPtr(), g.GetBufPtr() + TCmdGenerator::kBufferSize),
            before);

  g = NearlyFull(0);
  // Even a sub-command without data needs 2 bytes, for its code and its length.
  EXPECT_THROW(g.Add(1), platform::ERangeError);
  EXPECT_EQ(g.Index(), 1024);
}

TEST(CmdGeneratorTest, DataLengthAbove255KeepsTheLengthByte) {
  TCmdGenerator g(111);
  // 255 is the largest data length one byte can hold.
  g.AddBlock(std::vector<std::uint8_t>(255, 1));
  EXPECT_EQ(g.GetBufSize(), 257);
  EXPECT_EQ(g.Block()[1], 255);
  // AddBlock itself takes the 256th data byte, as the buffer has room for it. The limit shows up
  // in GetBufSize, which throws and leaves the length byte at its last good value.
  g.AddBlock(std::vector<std::uint8_t>(1, 1));
  EXPECT_THROW(g.GetBufSize(), platform::ERangeError);
  EXPECT_EQ(g.Block()[1], 255);
  EXPECT_EQ(g.Index(), 258);
}

TEST(CmdGeneratorTest, ClearBufStartsAnEmptyBlockAgain) {
  TCmdGenerator g(111);
  g.Add_Word(5, 1500);
  // Called so that the length byte holds 4 before the clear; otherwise the zero expected below
  // would prove little.
  g.GetBufSize();
  g.ClearBuf();
  EXPECT_EQ(g.Index(), 2);
  // Reads through GetBufPtr because the emptied block covers 2 bytes only. The four bytes behind
  // it held 05 02 DC 05 and must be zero again.
  EXPECT_EQ(ToHex(std::span(g.GetBufPtr(), 6)), "6F 00 00 00 00 00");
}

}  // namespace
}  // namespace nelvo::machine::protocol
