/*
 * Keeps one atomic flag per key code, so one thread can set keys while another polls them without
 * a lock. Relaxed order is enough because each flag stands alone; Clear is not a single step, and
 * a reader may see some keys released before others.
 */
#include "machine/controller/KeyStateTable.h"

namespace nelvo::machine {

namespace {

bool InRange(int keyCode) {
  return keyCode >= 0 && keyCode < TKeyStateTable::KeyCount;
}

}  // namespace

bool TKeyStateTable::IsDown(int keyCode) const {
  // The range test must come first, as it keeps a bad code from indexing the array.
  return InRange(keyCode) && mDown[static_cast<size_t>(keyCode)].load(std::memory_order_relaxed);
}

void TKeyStateTable::SetDown(int keyCode, bool down) {
  if (InRange(keyCode)) {
    mDown[static_cast<size_t>(keyCode)].store(down, std::memory_order_relaxed);
  }
}

void TKeyStateTable::Clear() {
  for (auto& key : mDown) {
    key.store(false, std::memory_order_relaxed);
  }
}

}  // namespace nelvo::machine
