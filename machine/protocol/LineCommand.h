#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

class TCmdGenerator;

// Axes a line moves, as bits of a mask.
inline constexpr std::uint8_t kAxisX = 0x01;
inline constexpr std::uint8_t kAxisY = 0x02;
inline constexpr std::uint8_t kAxisZ = 0x04;
inline constexpr std::uint8_t kAxisA = 0x08;

// An axis moves when its start and end differ by more than this, mm.
inline constexpr double kMoveEpsilonMm = 0.001;

// The mask of the axes x, y, z, a that move from start to end (mm).
std::uint8_t MovedAxes(const std::array<double, 4>& startMm, const std::array<double, 4>& endMm);

// The line code of the moved axes: 101..107 without the a axis
// (100 + 4 x + 2 y + 1 z), 119..126 with it (119 + 1 x + 2 y + 4 z). A mask
// without axes, or with bits beyond a, is a range error: such a move sends
// nothing.
std::uint8_t LineCode(std::uint8_t movedAxes);
bool IsLineCode(std::uint8_t code);
// The moved axes of a line code; another code is a range error.
std::uint8_t LineAxes(std::uint8_t code);

// One line sub-command: flag byte, the absolute target of each moved axis
// in the order x, y, z, a, then entry, cruise and exit speed.
struct TLineCommand {
  std::uint8_t Flag = 0;                 // 1 feed move, 0 rapid move
  std::uint8_t Axes = 0;                 // moved axes, kAxis* bits
  std::array<std::int32_t, 4> Target{};  // steps; only the moved axes travel
  std::uint16_t vI = 0;                  // entry speed, mm/min
  std::uint16_t vII = 0;                 // cruise speed, mm/min
  std::uint16_t vIII = 0;                // exit speed, mm/min

  std::uint8_t Code() const { return LineCode(Axes); }
  // Data bytes after [code][length]: flag, 4 per moved axis, three words.
  std::uint8_t DataLen() const;

  bool operator==(const TLineCommand&) const = default;
};

// Appends the line to a block; a range error (nothing written) for a line
// without axes or one the block cannot take.
void AddLine(TCmdGenerator& block, const TLineCommand& line);

// Reads one line sub-command [code][length][data] as it came from a block.
// A code that is no line code, a length byte that does not match the code,
// or bytes that are not exactly the sub-command is a range error. Targets
// of axes the line does not move are 0.
TLineCommand DecodeLine(std::span<const std::uint8_t> subCommand);

}  // namespace nelvo::machine::protocol
