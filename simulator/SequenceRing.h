#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace nelvo::sim {

// A sub-command as it leaves the ring: [code][length][data].
struct TSubCommand {
  static constexpr std::size_t kMaxData = 41;

  std::uint8_t Code = 0;
  std::uint8_t Length = 0;
  std::array<std::uint8_t, kMaxData> Data{};

  std::span<const std::uint8_t> Bytes() const { return std::span(Data).first(Length); }
};

// The board's program buffer: the sub-commands of the sequence blocks, in
// arrival order, until the interpreter takes them. The host paces itself by
// the free space every reply reports, so a block that does not fit is
// refused whole and the host sends it again later.
class TSequenceRing {
public:
  static constexpr std::uint16_t kSize = 8192;

  // Appends the bytes, or refuses them all (false) when they do not fit.
  bool Put(std::span<const std::uint8_t> bytes);
  // The next sub-command, or nothing when the ring is empty. The ring only
  // ever holds whole sub-commands (see IsWellFormedBlock); should it not, the
  // remainder is discarded rather than read as a command.
  std::optional<TSubCommand> Take();

  // Capacity back to the full size, contents zeroed.
  void Reset();
  // Emptied with the capacity kept.
  void Clear();

  std::uint16_t Used() const { return mUsed; }
  // What the host is told: the full size less what is in use.
  std::uint16_t FreeBytes() const { return static_cast<std::uint16_t>(kSize - mUsed); }

  // True when the block data splits exactly into sub-commands of at most
  // TSubCommand::kMaxData data bytes each; only such blocks are stored.
  static bool IsWellFormedBlock(std::span<const std::uint8_t> data);

private:
  std::uint8_t TakeByte();

  std::array<std::uint8_t, kSize> mBuffer{};
  std::uint16_t mCapacity = kSize;  // a power of two: indices are masked
  std::uint16_t mWrite = 0;
  std::uint16_t mRead = 0;
  std::uint16_t mUsed = 0;
};

}  // namespace nelvo::sim
