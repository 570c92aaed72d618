#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "simulator/ExecItem.h"

namespace nelvo::sim {

// The execution queue between the interpreter (and the jog) and the step
// engine: 256 slots, one always left free so that head = tail means empty.
class TExecQueue {
public:
  static constexpr std::uint16_t kSlots = 256;
  static constexpr std::uint16_t kMaxItems = kSlots - 1;

  // Appends at the tail; false (nothing queued) when the queue is full, which
  // its producers never let happen but which must not wrap it to empty.
  bool Push(const TExecItem& item);
  std::optional<TExecItem> Pop();
  void Clear() { mHead = mTail = 0; }

  std::uint16_t Count() const { return static_cast<std::uint16_t>((mTail - mHead) & (kSlots - 1)); }
  bool Empty() const { return mHead == mTail; }

private:
  std::array<TExecItem, kSlots> mItems{};
  std::uint16_t mHead = 0;
  std::uint16_t mTail = 0;
};

}  // namespace nelvo::sim
