#pragma once

#include <functional>
#include <thread>

#include "platform/Clock.h"

namespace nelvo::test {

// The driver's clock over the test's manual clock. Armed, it lets another
// party (standing in for the keep-alive thread) take its turn right after
// each read of the arming thread: the reader holds a tick that the other
// party has already passed, the interleaving a real thread reaches only now
// and then.
class InterleavingClock final : public platform::Clock {
public:
  explicit InterleavingClock(platform::ManualClock& base) : mBase(base) {}

  // turn runs after each read of this thread; reads made inside it do not
  // start another. An empty turn disarms.
  void TurnAfterEachRead(std::function<void()> turn) {
    mTurn = std::move(turn);
    mOwner = std::this_thread::get_id();
  }

  uint64_t TickCount() const override {
    const uint64_t tick = mBase.TickCount();
    if (mTurn && std::this_thread::get_id() == mOwner && !mInTurn) {
      mInTurn = true;
      mTurn();
      mInTurn = false;
    }
    return tick;
  }
  int64_t PerformanceCounter() const override { return mBase.PerformanceCounter(); }
  int64_t PerformanceFrequency() const override { return mBase.PerformanceFrequency(); }
  void Pass(uint32_t ms) override { mBase.Pass(ms); }

private:
  platform::ManualClock& mBase;
  std::function<void()> mTurn;
  std::thread::id mOwner;
  mutable bool mInTurn = false;
};

}  // namespace nelvo::test
