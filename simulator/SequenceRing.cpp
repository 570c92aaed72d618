/*
 * Stores raw bytes in a ring and parses them back into sub-commands on the way out. The used count
 * tells full from empty, as both indices are equal in either case. Put does not look at the
 * structure, so callers check a block with IsWellFormedBlock first.
 */
#include "simulator/SequenceRing.h"

namespace nelvo::sim {

bool TSequenceRing::Put(std::span<const std::uint8_t> bytes) {
  if (std::size_t{mUsed} + bytes.size() > mCapacity) {
    return false;
  }
  for (std::uint8_t b : bytes) {
    mBuffer[mWrite] = b;
    mWrite = static_cast<std::uint16_t>((mWrite + 1) & (mCapacity - 1));
    ++mUsed;
  }
  return true;
}

std::uint8_t TSequenceRing::TakeByte() {
  const std::uint8_t b = mBuffer[mRead];
  mRead = static_cast<std::uint16_t>((mRead + 1) & (mCapacity - 1));
  --mUsed;
  return b;
}

std::optional<TSubCommand> TSequenceRing::Take() {
  if (mUsed == 0) {
    return std::nullopt;
  }
  if (mUsed < 2) {
    Clear();
    return std::nullopt;
  }
  TSubCommand cmd;
  cmd.Code = TakeByte();
  const std::uint8_t length = TakeByte();
  // The two header bytes are already off the count, so it covers data alone. Unchecked, a long
  // length would overrun Data or wrap the count below zero.
  if (length > TSubCommand::kMaxData || length > mUsed) {
    Clear();
    return std::nullopt;
  }
  cmd.Length = length;
  for (std::uint8_t i = 0; i < length; ++i) {
    cmd.Data[i] = TakeByte();
  }
  return cmd;
}

void TSequenceRing::Reset() {
  mCapacity = kSize;
  Clear();
}

void TSequenceRing::Clear() {
  mBuffer.fill(0);
  mWrite = 0;
  mRead = 0;
  mUsed = 0;
}

bool TSequenceRing::IsWellFormedBlock(std::span<const std::uint8_t> data) {
  std::size_t pos = 0;
  while (pos < data.size()) {
    if (data.size() - pos < 2) {
      return false;
    }
    const std::size_t length = data[pos + 1];
    if (length > TSubCommand::kMaxData || length > data.size() - pos - 2) {
      return false;
    }
    pos += 2 + length;
  }
  return true;
}

}  // namespace nelvo::sim
