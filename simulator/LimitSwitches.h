#pragma once

#include <cstdint>
#include <span>

namespace nelvo::sim {

class TBoard;

// The limit-switch configuration: which switches lock which axis direction,
// the locks in force (the step engine obeys them) and the position capture
// on a switch edge. The simulator wires no switches, so the record changes
// only through the configuration commands, from the host or the program.
class TLimitSwitches {
public:
  explicit TLimitSwitches(TBoard& board) : mBoard(board) {}

  // The cold-boot configuration.
  void SetDefaults();
  // One command [command][operation][value]... as the host sends it; bytes
  // past the received ones read as 0. True when the command is unknown.
  bool Configure(std::span<const std::uint8_t> command);
  // The edge rule for new raw inputs: locks follow the switches, captures
  // take the machine position.
  void Scan(std::uint8_t inputs);

private:
  void Capture(std::uint8_t bit, std::size_t axis);

  TBoard& mBoard;
};

}  // namespace nelvo::sim
