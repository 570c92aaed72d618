/*
 * Checks that TByteWriter and TByteReader agree on one little-endian layout, and that a call which
 * would pass the end of the span throws before it moves the position or touches a byte. Both work
 * over a caller's array and advance through it field by field.
 */
#include "machine/protocol/ByteReader.h"

#include <gtest/gtest.h>

#include "Hex.h"
#include "machine/protocol/ByteWriter.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

using test::Hex;
using test::ToHex;

TEST(ByteReaderTest, LittleEndianFieldsBothWays) {
  std::array<std::uint8_t, 15> out{};
  TByteWriter w(out);
  // The widths 1 + 2 + 4 + 4 + 2 + 1 + 1 fill the 15 bytes exactly.
  w.Byte(0x81).Word(0xBEEF).Long(-2).DWord(0x80000001).Value(std::int16_t{-30}).Byte(0x7F).Byte(0);
  EXPECT_EQ(w.Remaining(), 0u);
  EXPECT_EQ(ToHex(out), "81 EF BE FE FF FF FF 01 00 00 80 E2 FF 7F 00");

  TByteReader r(out);
  EXPECT_EQ(r.Byte(), 0x81);
  EXPECT_EQ(r.Word(), 0xBEEF);
  EXPECT_EQ(r.Long(), -2);
  EXPECT_EQ(r.DWord(), 0x80000001u);
  EXPECT_EQ(r.Value<std::int16_t>(), -30);
  // Takes both bytes, 7F 00, but the text ends at the zero.
  EXPECT_EQ(r.Text(2), "\x7F");
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReaderTest, OverrunTakesNothingAndKeepsThePosition) {
  const auto bytes = Hex("01 02 03");
  TByteReader r(bytes);
  r.Byte();
  EXPECT_THROW(r.Long(), platform::ERangeError);
  EXPECT_THROW((r.Values<std::uint8_t, 3>()), platform::ERangeError);
  EXPECT_THROW(r.Bytes(3), platform::ERangeError);
  EXPECT_THROW(r.Text(3), platform::ERangeError);
  EXPECT_EQ(r.Position(), 1u);
  EXPECT_EQ(r.Word(), 0x0302);
  EXPECT_THROW(r.Byte(), platform::ERangeError);
}

TEST(ByteReaderTest, OverrunWritesNothing) {
  std::array<std::uint8_t, 5> out{};
  TByteWriter w(out);
  w.Byte(9);
  EXPECT_THROW(w.Values(std::array<std::int32_t, 2>{-1, -1}), platform::ERangeError);
  EXPECT_THROW(w.Text("abcde", 5), platform::ERangeError);
  // Refused for the field width of 2, although 4 bytes are still free.
  EXPECT_THROW(w.Text("abc", 2), platform::ERangeError);
  EXPECT_EQ(w.Position(), 1u);
  EXPECT_EQ(ToHex(out), "09 00 00 00 00");
  w.Text("ab", 4);
  EXPECT_EQ(ToHex(out), "09 61 62 00 00");
}

}  // namespace
}  // namespace nelvo::machine::protocol
