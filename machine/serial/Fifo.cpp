/*
 * Copies blocks in and out of a ring through two wrapping indices and a byte count. Equal indices
 * can mean empty or full, and the count tells which. There is no locking, so callers must keep
 * Put, Get and Clear from overlapping.
 */
#include "machine/serial/Fifo.h"

#include <algorithm>
#include <cstring>

namespace nelvo::machine {

int TFifo::Put(std::span<const uint8_t> P) {
  if (P.size() > FreeSpace()) {
    return 1;
  }
  if (P.empty()) {
    return 0;
  }
  const auto len = static_cast<uint16_t>(P.size());
  // With EndIdx at 2040 and 20 bytes to store, 8 fill the end of the array and 12 continue at its
  // start.
  const uint16_t first = std::min<uint16_t>(len, BufferSize - EndIdx);
  std::memcpy(Buffer.data() + EndIdx, P.data(), first);
  std::memcpy(Buffer.data(), P.data() + first, len - first);
  EndIdx = (EndIdx + len) & Mask;
  mCount += len;
  return 0;
}

int TFifo::Get(std::span<uint8_t> P) {
  if (P.size() > mCount) {
    return 1;
  }
  if (P.empty()) {
    return 0;
  }
  const auto len = static_cast<uint16_t>(P.size());
  const uint16_t first = std::min<uint16_t>(len, BufferSize - StartIdx);
  std::memcpy(P.data(), Buffer.data() + StartIdx, first);
  std::memcpy(P.data() + first, Buffer.data(), len - first);
  StartIdx = (StartIdx + len) & Mask;
  mCount -= len;
  return 0;
}

void TFifo::Clear() {
  StartIdx = 0;
  EndIdx = 0;
  mCount = 0;
}

}  // namespace nelvo::machine
