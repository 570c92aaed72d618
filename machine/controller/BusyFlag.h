#pragma once

#include <atomic>

namespace nelvo::machine {

// The link lock of a board driver: its user-interface thread and its
// keep-alive thread each hold it around a whole exchange with the board.
// Testing and taking it is one atomic step, so two threads can never both
// find it clear and enter the same exchange.
class TBusyFlag {
public:
  TBusyFlag() = default;
  TBusyFlag(const TBusyFlag&) = delete;
  TBusyFlag& operator=(const TBusyFlag&) = delete;

  // Takes the flag when it is clear; false when another holder has it.
  bool tryAcquire() noexcept { return !mFlag.test_and_set(std::memory_order_acquire); }
  // Only the holder releases.
  void release() noexcept { mFlag.clear(std::memory_order_release); }
  bool isSet() const noexcept { return mFlag.test(std::memory_order_acquire); }

  // Tries the flag once and, when it got it, releases it on leaving scope.
  class Guard {
  public:
    explicit Guard(TBusyFlag& flag) noexcept : mFlag(flag), mOwns(flag.tryAcquire()) {}
    ~Guard() {
      if (mOwns) {
        mFlag.release();
      }
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    bool owns() const noexcept { return mOwns; }
    explicit operator bool() const noexcept { return mOwns; }

  private:
    TBusyFlag& mFlag;
    bool mOwns;
  };

private:
  std::atomic_flag mFlag;
};

}  // namespace nelvo::machine
