#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace nelvo::machine {

// The ring buffer in which an exchange reassembles a reply that arrives in
// pieces. Put and Get are all or nothing: 0 done, 1 refused with the buffer
// unchanged.
class TFifo {
public:
  // A power of two, so an index wraps by masking.
  static constexpr uint16_t BufferSize = 2048;

  int Put(std::span<const uint8_t> P);
  // Moves P.size() bytes out; a Get of nothing succeeds at once.
  int Get(std::span<uint8_t> P);
  void Clear();

  uint16_t Count() const { return mCount; }
  uint16_t FreeSpace() const { return BufferSize - mCount; }

private:
  static constexpr uint16_t Mask = BufferSize - 1;
  static_assert((BufferSize & Mask) == 0);

  std::array<uint8_t, BufferSize> Buffer{};
  uint16_t StartIdx = 0;  // next byte to read
  uint16_t EndIdx = 0;    // next byte to write
  uint16_t mCount = 0;
};

}  // namespace nelvo::machine
