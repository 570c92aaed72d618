#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "simulator/BoardState.h"

namespace nelvo::sim {

// One entry of the execution queue: eleven 32-bit words, in one of two
// forms told apart by byte 0.
//
//   line item     word 0 = 1 + 256 x dominant axis
//                 words 1-3: acceleration, constant, deceleration steps
//                 word 4: start speed, word 5: cruise speed (µm/s)
//                 words 7-10: target x, y, z, a (steps)
//   command item  byte 0 code (above 1), byte 1 data length,
//                 data from byte 4
//
// Bytes past a command's data are zero, so an executor that reads a fixed
// layout from a short command reads zeros.
struct TExecItem {
  static constexpr std::size_t kSize = 44;
  static constexpr std::uint8_t kLineCode = 1;
  // code + length + data; larger sub-commands are not queued.
  static constexpr std::size_t kMaxCommandSize = 28;
  static constexpr std::size_t kDataOffset = 4;

  std::array<std::uint8_t, kSize> Bytes{};

  struct TLine {
    std::uint8_t DominantAxis = 0;
    std::int32_t AccelSteps = 0;
    std::int32_t ConstSteps = 0;
    std::int32_t DecelSteps = 0;
    std::int32_t StartSpeed = 0;   // µm/s
    std::int32_t CruiseSpeed = 0;  // µm/s
    TAxes Target{};                // steps
  };

  static TExecItem Line(const TLine& line);
  // A command item from [code][length][data], or nothing when it is larger
  // than kMaxCommandSize or its code could pass for a line item.
  static std::optional<TExecItem> Command(std::uint8_t code, std::span<const std::uint8_t> data);

  std::uint8_t Code() const { return Bytes[0]; }
  bool IsLine() const { return Code() == kLineCode; }
  TLine AsLine() const;
  // A command's data, as many bytes as its length byte says.
  std::span<const std::uint8_t> Data() const {
    return std::span(Bytes).subspan(kDataOffset,
                                    std::min<std::size_t>(Bytes[1], kSize - kDataOffset));
  }
  // The same view widened to the rest of the item (zeros past the data).
  std::span<const std::uint8_t> PaddedData() const { return std::span(Bytes).subspan(kDataOffset); }

  std::int32_t Word(std::size_t index) const;
  void SetWord(std::size_t index, std::int32_t value);
};

}  // namespace nelvo::sim
