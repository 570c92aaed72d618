/*
 * Builds and reads the sub-commands for straight moves, in which the code byte itself tells which
 * axes travel. MovedAxes turns two positions into an axis mask, LineCode turns a mask into a code,
 * and AddLine writes that code with just the targets of the moved axes. DecodeLine goes the other
 * way: LineAxes recovers the mask from the code, and the mask then fixes the expected length and
 * which targets follow. LineCode and LineAxes must therefore stay exact inverses.
 */
#include "machine/protocol/LineCommand.h"

#include <cmath>
#include <string>

#include "machine/protocol/ByteReader.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/protocol/CommandCodes.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

constexpr std::uint8_t kAllAxes = kAxisX | kAxisY | kAxisZ | kAxisA;

// Bits above the a axis are not counted; LineCode is what refuses them.
int AxisCount(std::uint8_t axes) {
  int count = 0;
  for (int axis = 0; axis < 4; ++axis) {
    count += (axes >> axis) & 1;
  }
  return count;
}

// The targets of the moved axes, in axis order, padded with zeros.
std::array<std::int32_t, 4> MovedTargets(const TLineCommand& line) {
  std::array<std::int32_t, 4> moved{};
  std::size_t n = 0;
  for (std::size_t axis = 0; axis < 4; ++axis) {
    if (line.Axes & (1u << axis)) {
      // Fills without gaps: a move of x and z gives {x, z, 0, 0}.
      moved[n++] = line.Target[axis];
    }
  }
  return moved;
}

}  // namespace

std::uint8_t MovedAxes(const std::array<double, 4>& startMm, const std::array<double, 4>& endMm) {
  std::uint8_t axes = 0;
  for (std::size_t axis = 0; axis < 4; ++axis) {
    if (std::fabs(endMm[axis] - startMm[axis]) > kMoveEpsilonMm) {
      axes |= static_cast<std::uint8_t>(1u << axis);
    }
  }
  return axes;
}

std::uint8_t LineCode(std::uint8_t movedAxes) {
  if (movedAxes == 0 || (movedAxes & ~kAllAxes) != 0) {
    throw platform::ERangeError("No line code for the axis mask " + std::to_string(movedAxes));
  }
  const bool x = movedAxes & kAxisX;
  const bool y = movedAxes & kAxisY;
  const bool z = movedAxes & kAxisZ;
  if (movedAxes & kAxisA) {
    // x and z swap weights between the two ranges: x, y and a give 119 + 1 + 2 = 122, while x and
    // y without a give 100 + 4 + 2 = 106.
    return static_cast<std::uint8_t>(CNC_G01_1000 + 1 * x + 2 * y + 4 * z);
  }
  return static_cast<std::uint8_t>(100 + 4 * x + 2 * y + 1 * z);
}

bool IsLineCode(std::uint8_t code) {
  return (code >= CNC_G01_001 && code <= CNC_G01_111) ||
         (code >= CNC_G01_1000 && code <= CNC_G01_1111);
}

std::uint8_t LineAxes(std::uint8_t code) {
  if (!IsLineCode(code)) {
    throw platform::ERangeError("Sub-command " + std::to_string(code) + " is not a line");
  }
  if (code >= CNC_G01_1000) {
    const int bits = code - CNC_G01_1000;  // 1 x, 2 y, 4 z
    return static_cast<std::uint8_t>(kAxisA | (bits & 1 ? kAxisX : 0) | (bits & 2 ? kAxisY : 0) |
                                     (bits & 4 ? kAxisZ : 0));
  }
  const int bits = code - 100;  // 4 x, 2 y, 1 z
  return static_cast<std::uint8_t>((bits & 4 ? kAxisX : 0) | (bits & 2 ? kAxisY : 0) |
                                   (bits & 1 ? kAxisZ : 0));
}

std::uint8_t TLineCommand::DataLen() const {
  // With x and y moved this is 1 + 8 + 6 = 15 bytes.
  return static_cast<std::uint8_t>(1 + 4 * AxisCount(Axes) + 3 * 2);
}

void AddLine(TCmdGenerator& block, const TLineCommand& line) {
  // Taken before anything is written, as Code throws for an empty or out-of-range mask. That also
  // leaves four axes as the one count that reaches the default branch.
  const std::uint8_t code = line.Code();
  const auto t = MovedTargets(line);
  switch (AxisCount(line.Axes)) {
    case 1:
      block.Add_Byte_Long_Word_Word_Word(code, line.Flag, t[0], line.vI, line.vII, line.vIII);
      break;
    case 2:
      block.Add_Byte_Long_Long_Word_Word_Word(code, line.Flag, t[0], t[1], line.vI, line.vII,
                                              line.vIII);
      break;
    case 3:
      block.Add_Byte_Long_Long_Long_Word_Word_Word(code, line.Flag, t[0], t[1], t[2], line.vI,
                                                   line.vII, line.vIII);
      break;
    default:
      block.Add_Byte_Long_Long_Long_LONG_Word_Word_Word(code, line.Flag, t[0], t[1], t[2], t[3],
                                                        line.vI, line.vII, line.vIII);
      break;
  }
}

TLineCommand DecodeLine(std::span<const std::uint8_t> subCommand) {
  TByteReader header(subCommand);
  TLineCommand line;
  // Axes must be set first, since DataLen and Code are computed from it.
  line.Axes = LineAxes(header.Byte());
  const std::uint8_t dataLen = header.Byte();
  if (dataLen != line.DataLen()) {
    throw platform::ERangeError("Line sub-command " + std::to_string(line.Code()) + " with " +
                                std::to_string(dataLen) + " data bytes, expected " +
                                std::to_string(line.DataLen()));
  }
  // Taking whatever is left and demanding dataLen bytes catches both a short sub-command and
  // trailing bytes.
  auto r = TByteReader::Exact(header.Bytes(header.Remaining()), dataLen, "Line sub-command");
  line.Flag = r.Byte();
  for (std::size_t axis = 0; axis < 4; ++axis) {
    if (line.Axes & (1u << axis)) {
      line.Target[axis] = r.Long();
    }
  }
  line.vI = r.Word();
  line.vII = r.Word();
  line.vIII = r.Word();
  return line;
}

}  // namespace nelvo::machine::protocol
