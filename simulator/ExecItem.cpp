/*
 * Packs and unpacks queue entries. Both forms share one byte array, with words stored low byte
 * first whatever the host's byte order, so the low byte of word 0 is also the code in byte 0.
 */
#include "simulator/ExecItem.h"

#include <algorithm>

namespace nelvo::sim {
namespace {

// Word 6 stays zero; the targets fill words 7 to 10, the last of the eleven.
constexpr std::size_t kTargetWord = 7;

}  // namespace

std::int32_t TExecItem::Word(std::size_t index) const {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= std::uint32_t{Bytes[index * 4 + i]} << (8 * i);
  }
  return static_cast<std::int32_t>(value);
}

void TExecItem::SetWord(std::size_t index, std::int32_t value) {
  const auto raw = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) {
    Bytes[index * 4 + i] = static_cast<std::uint8_t>(raw >> (8 * i));
  }
}

TExecItem TExecItem::Line(const TLine& line) {
  TExecItem item;
  // Axis 2 gives 513, or 0x0201: code 1 in byte 0, axis 2 in byte 1.
  item.SetWord(0, kLineCode + 256 * line.DominantAxis);
  item.SetWord(1, line.AccelSteps);
  item.SetWord(2, line.ConstSteps);
  item.SetWord(3, line.DecelSteps);
  item.SetWord(4, line.StartSpeed);
  item.SetWord(5, line.CruiseSpeed);
  for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
    item.SetWord(kTargetWord + axis, line.Target[axis]);
  }
  return item;
}

std::optional<TExecItem> TExecItem::Command(std::uint8_t code, std::span<const std::uint8_t> data) {
  // The two header bytes count towards the limit of 28, so 26 data bytes still fit and 27 do not.
  if (code <= kLineCode || 2 + data.size() > kMaxCommandSize) {
    return std::nullopt;
  }
  TExecItem item;
  item.Bytes[0] = code;
  item.Bytes[1] = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), item.Bytes.begin() + kDataOffset);
  return item;
}

TExecItem::TLine TExecItem::AsLine() const {
  TLine line;
  // The mask keeps the axis within 0 to 3, a valid index whatever the byte holds.
  line.DominantAxis = static_cast<std::uint8_t>(Bytes[1] & 3);
  line.AccelSteps = Word(1);
  line.ConstSteps = Word(2);
  line.DecelSteps = Word(3);
  line.StartSpeed = Word(4);
  line.CruiseSpeed = Word(5);
  for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
    line.Target[axis] = Word(kTargetWord + axis);
  }
  return line;
}

}  // namespace nelvo::sim
