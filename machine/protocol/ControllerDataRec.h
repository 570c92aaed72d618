#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

// The board's status record, the data of the reply to the status read.
struct TControllerDataRec {
  static constexpr std::size_t kSize = 40;

  std::uint8_t ProcessingState = 0;   // state bits 0-7
  std::uint8_t ProcessingState1 = 0;  // state bits 8-15
  std::uint8_t ProcessingState2 = 0;  // state bits 16-23
  std::uint8_t CurrentTool = 0;
  std::array<std::int32_t, 4> M0{};  // machine position x, y, z, a, steps
  std::uint16_t Feed = 0;
  std::uint16_t SpindleSpeed = 0;
  std::int32_t CurrentProgramNo = 0;  // command-list index of the running line
  std::uint16_t FeedFactor = 0;
  std::uint16_t SpeedFactor = 0;
  std::uint16_t DOutPort = 0;
  std::uint32_t DInPort = 0;   // as the board sends it; see DigitalInputs
  std::uint16_t BufCount = 0;  // free bytes of the sequence buffer

  // The three state bytes as one value of the mbCNC_* bits.
  std::uint32_t JoinedState() const;
  // The board sends its input halves the other way round.
  std::uint32_t DigitalInputs() const;

  std::array<std::uint8_t, kSize> pack() const;
  static TControllerDataRec unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TControllerDataRec&) const = default;
};

// The short status record of the fast status read.
struct TFastControllerDataRec {
  static constexpr std::size_t kSize = 5;

  std::uint8_t ProcessingState = 0;
  std::uint8_t ProcessingState1 = 0;
  std::uint8_t ProcessingState2 = 0;
  std::uint16_t BufCount = 0;

  std::uint32_t JoinedState() const;

  std::array<std::uint8_t, kSize> pack() const;
  static TFastControllerDataRec unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TFastControllerDataRec&) const = default;
};

}  // namespace nelvo::machine::protocol
