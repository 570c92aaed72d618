/*
 * A ring buffer: Push moves only the tail and Pop only the head, and the mask takes index 255 back
 * to 0.
 */
#include "simulator/ExecQueue.h"

namespace nelvo::sim {

bool TExecQueue::Push(const TExecItem& item) {
  if (Count() >= kMaxItems) {
    return false;
  }
  mItems[mTail] = item;
  mTail = static_cast<std::uint16_t>((mTail + 1) & (kSlots - 1));
  return true;
}

std::optional<TExecItem> TExecQueue::Pop() {
  if (Empty()) {
    return std::nullopt;
  }
  const TExecItem item = mItems[mHead];
  mHead = static_cast<std::uint16_t>((mHead + 1) & (kSlots - 1));
  return item;
}

}  // namespace nelvo::sim
