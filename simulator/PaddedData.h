#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nelvo::sim {

// Data of a command as the board reads it: fields at fixed offsets,
// little-endian, and every byte past what was received reads as 0. A
// command the host sent short therefore sees zeros, never the rest of an
// earlier frame, and nothing reads outside the received bytes.
class TPaddedData {
public:
  explicit TPaddedData(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}

  std::size_t Size() const { return mBytes.size(); }

  std::uint8_t Byte(std::size_t offset) const {
    return offset < mBytes.size() ? mBytes[offset] : 0;
  }
  std::uint16_t Word(std::size_t offset) const {
    return static_cast<std::uint16_t>(Unsigned(offset, 2));
  }
  std::int32_t Long(std::size_t offset) const {
    return static_cast<std::int32_t>(Unsigned(offset, 4));
  }
  std::uint32_t DWord(std::size_t offset) const { return Unsigned(offset, 4); }
  std::int16_t Short(std::size_t offset) const { return static_cast<std::int16_t>(Word(offset)); }

  // Fills out from offset on: the received bytes, then zeros.
  void Copy(std::size_t offset, std::span<std::uint8_t> out) const {
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = Byte(offset + i);
    }
  }
  // The received bytes from offset on (possibly none).
  std::span<const std::uint8_t> From(std::size_t offset) const {
    return mBytes.subspan(std::min(offset, mBytes.size()));
  }

private:
  std::uint32_t Unsigned(std::size_t offset, std::size_t width) const {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      value |= std::uint32_t{Byte(offset + i)} << (8 * i);
    }
    return value;
  }

  std::span<const std::uint8_t> mBytes;
};

}  // namespace nelvo::sim
