#pragma once

#include <cstdint>
#include <optional>

namespace nelvo::machine {

// The monitors' override bars: a change within 100 ms of the last applied
// one is dropped, so dragging a bar does not flood the board.
class TOverrideThrottle {
public:
  static constexpr uint64_t kMinInterval = 100;  // ms

  bool Allow(uint64_t nowMs) {
    if (mLast && nowMs - *mLast <= kMinInterval) {
      return false;
    }
    mLast = nowMs;
    return true;
  }

private:
  std::optional<uint64_t> mLast;
};

}  // namespace nelvo::machine
