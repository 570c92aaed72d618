#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nelvo::machine::protocol {

// First data byte of the G92 command: what it changes.
inline constexpr std::uint8_t aiSET_G92OFS_ALL = 1;    // the four offsets
inline constexpr std::uint8_t aiSET_G92OFS_AXES = 2;   // the offsets of a mask of axes
inline constexpr std::uint8_t aiSET_G92OFS_FLAGS = 3;  // bits of the G92 flags

// Bit of the G92 flags: G92.1 cancelled the offsets.
inline constexpr std::uint8_t kG92FlagCancelled = 0x01;

// The G92 offsets and flags, the data of the reply to their read.
struct TG92OfsInfo {
  static constexpr std::size_t kSize = 20;

  std::uint8_t Flags = 0;
  // three bytes not used
  std::array<std::int32_t, 4> Ofs{};  // offsets x, y, z, a, steps

  std::array<std::uint8_t, kSize> pack() const;
  static TG92OfsInfo unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TG92OfsInfo&) const = default;
};

// Sets the four G92 offsets.
struct TG92SetCmd {
  static constexpr std::size_t kSize = 18;

  std::uint8_t Operation = aiSET_G92OFS_ALL;
  std::uint8_t OperationCode = 1;
  std::array<std::int32_t, 4> Ofs{};  // offsets x, y, z, a, steps

  std::array<std::uint8_t, kSize> pack() const;
  static TG92SetCmd unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TG92SetCmd&) const = default;
};

// Changes bits of the G92 flags.
struct TG92FlagCmd {
  static constexpr std::size_t kSize = 4;

  std::uint8_t OperationCode = aiSET_G92OFS_FLAGS;
  std::uint8_t Value = 0;
  std::uint8_t Mask = 0;
  std::uint8_t BitOperation = 0;

  std::array<std::uint8_t, kSize> pack() const;
  static TG92FlagCmd unpack(std::span<const std::uint8_t> bytes);
  bool operator==(const TG92FlagCmd&) const = default;
};

}  // namespace nelvo::machine::protocol
