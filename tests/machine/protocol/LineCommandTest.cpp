/*
 * Covers straight-line commands from the choice of axes to the bytes and back. MovedAxes yields an
 * axis mask, LineCode maps the mask to a command code, AddLine writes the command into a
 * TCmdGenerator, and DecodeLine rebuilds the TLineCommand. Only the targets of moved axes are
 * sent, so the code alone tells the decoder which longs to expect.
 */
#include "machine/protocol/LineCommand.h"

#include <gtest/gtest.h>

#include "Hex.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/protocol/CommandCodes.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

using test::Hex;
using test::ToHex;

// Returns the bytes of one line without the 2-byte header of the block it was added to, which is
// the form DecodeLine takes.
std::vector<std::uint8_t> Encoded(const TLineCommand& line) {
  TCmdGenerator g(CNC_SEQ);
  AddLine(g, line);
  auto block = g.Block();
  return {block.begin() + 2, block.end()};
}

TEST(LineCommandTest, CodeFromTheMovedAxes) {
  struct Case {
    std::uint8_t axes;
    int code;
  };
  const Case cases[] = {
      {kAxisZ, 101},
      {kAxisY, 102},
      {kAxisY | kAxisZ, 103},
      {kAxisX, 104},
      {kAxisX | kAxisZ, 105},
      {kAxisX | kAxisY, 106},
      {kAxisX | kAxisY | kAxisZ, 107},
      {kAxisA, 119},
      {kAxisA | kAxisX, 120},
      {kAxisA | kAxisY, 121},
      {kAxisA | kAxisX | kAxisY, 122},
      {kAxisA | kAxisZ, 123},
      {kAxisA | kAxisX | kAxisZ, 124},
      {kAxisA | kAxisY | kAxisZ, 125},
      {kAxisA | kAxisX | kAxisY | kAxisZ, 126},
  };
  // The two code ranges weigh the axes differently. Without a, the code is 100 plus 1 for z, 2 for
  // y and 4 for x; with a, it is 119 plus 1 for x, 2 for y and 4 for z. So x and z give 105, and
  // a, x and z give 124.
  for (const auto& c : cases) {
    EXPECT_EQ(LineCode(c.axes), c.code) << int(c.axes);
    EXPECT_EQ(LineAxes(static_cast<std::uint8_t>(c.code)), c.axes) << c.code;
  }
  EXPECT_THROW(LineCode(0), platform::ERangeError);
  EXPECT_THROW(LineCode(0x10), platform::ERangeError);
  // The neighbours on either side of the ranges 101 to 107 and 119 to 126.
  for (int code : {100, 108, 118, 127, 5}) {
    EXPECT_FALSE(IsLineCode(static_cast<std::uint8_t>(code))) << code;
    EXPECT_THROW(LineAxes(static_cast<std::uint8_t>(code)), platform::ERangeError) << code;
  }
}

TEST(LineCommandTest, MovedAxesBeyondOneMicron) {
  // A move of exactly 0.001 does not count, one of 0.0011 does, in either direction.
  EXPECT_EQ(MovedAxes({0, 0, 0, 0}, {10, 0.001, -0.0011, 0}), kAxisX | kAxisZ);
  EXPECT_EQ(MovedAxes({1, 2, 3, 4}, {1, 2, 3, 4}), 0);
  EXPECT_EQ(MovedAxes({0, 0, 0, 90}, {0, 0, 0, 0}), kAxisA);
}

TEST(LineCommandTest, LayoutOnTheWire) {
  // x from 0 to 10 mm at 0.01 mm per step, speeds 0, 600, 0
  TLineCommand x{0, kAxisX, {1000, 0, 0, 0}, 0, 600, 0};
  EXPECT_EQ(ToHex(Encoded(x)), "68 0B 00 E8 03 00 00 00 00 58 02 00 00");
  // y and a: code 121, the longs y then a
  TLineCommand ya{1, kAxisY | kAxisA, {99, -5, 99, 7}, 1, 2, 3};
  // The 99s for x and z are not sent. Length 0F is 1 + 2 * 4 + 3 * 2 = 15.
  EXPECT_EQ(ToHex(Encoded(ya)), "79 0F 01 FB FF FF FF 07 00 00 00 01 00 02 00 03 00");
  TLineCommand none{};
  TCmdGenerator g(CNC_SEQ);
  EXPECT_THROW(AddLine(g, none), platform::ERangeError);
  EXPECT_EQ(g.Index(), 2);
}

TEST(LineCommandTest, EveryLineReadsBackAsWritten) {
  for (std::uint8_t axes = 1; axes < 16; ++axes) {
    TLineCommand line{static_cast<std::uint8_t>(axes & 1), axes, {}, 100, 65535, 7};
    // Axes outside the mask keep target 0: their values are not transmitted, so anything else
    // would fail the comparison after decoding.
    for (int axis = 0; axis < 4; ++axis) {
      if (axes & (1 << axis)) {
        line.Target[axis] = (axis + 1) * -123456;
      }
    }
    const auto bytes = Encoded(line);
    EXPECT_EQ(bytes.size(), 2u + line.DataLen()) << int(axes);
    EXPECT_EQ(DecodeLine(bytes), line) << int(axes);
  }
}

TEST(LineCommandTest, MalformedLinesAreRefused) {
  const auto good = Hex("68 0B 00 E8 03 00 00 00 00 58 02 00 00");
  // The unchanged line has to decode, or the refusals below would prove nothing about the damage.
  ASSERT_NO_THROW(DecodeLine(good));
  auto wrongLength = good;
  wrongLength[1] = 0x0F;  // claims the length of a two-axis line
  auto notALine = good;
  notALine[0] = CNC_G02S;
  auto longer = good;
  longer.push_back(0);
  const std::vector<std::uint8_t> cases[] = {wrongLength,
                                             notALine,
                                             longer,
                                             {good.begin(), good.end() - 1},
                                             {good.begin(), good.begin() + 1},
                                             {}};
  for (const auto& bytes : cases) {
    EXPECT_THROW(DecodeLine(bytes), platform::ERangeError) << ToHex(bytes);
  }
}

}  // namespace
}  // namespace nelvo::machine::protocol
