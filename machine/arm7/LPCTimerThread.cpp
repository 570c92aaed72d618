#include "machine/arm7/LPCTimerThread.h"

#include <chrono>

#include "machine/arm7/LPCController.h"
#include "machine/arm7/LinkHold.h"

namespace nelvo::machine {

TLPCTimerThread::TLPCTimerThread(TLPCController& aController, const platform::Clock& aClock)
    : Thread(true), mController(aController), mClock(aClock) {}

TLPCTimerThread::~TLPCTimerThread() {
  TerminateAndWait();
}

void TLPCTimerThread::mSetEnabled(bool Value) {
  if (Value) {
    mLastTrigger = mClock.TickCount();
  }
  mEnabled = Value;
  mRunning = Value;
}

bool TLPCTimerThread::PeriodDue(uint64_t now, uint64_t& periodStart, uint64_t intervall) {
  if (now < periodStart || now - periodStart < intervall) {
    return false;
  }
  periodStart = now;
  return true;
}

bool TLPCTimerThread::LinkIdle(uint64_t now, uint64_t lastRequest) {
  // A stamp ahead of the clock is a request in flight, not an idle link.
  return lastRequest == 0 || (now > lastRequest && now - lastRequest > kIdleTime);
}

void TLPCTimerThread::TerminatedSet() {
  std::lock_guard lock(mWaitMutex);
  mWake.notify_all();
}

bool TLPCTimerThread::WaitStopped(uint32_t ms) {
  std::unique_lock lock(mWaitMutex);
  return mWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return Terminated(); });
}

void TLPCTimerThread::Execute() {
  while (!WaitStopped(kStep)) {
    uint64_t start = mLastTrigger.load();
    if (!PeriodDue(mClock.TickCount(), start)) {
      continue;
    }
    mLastTrigger = start;
    if (mEnabled && mController.Connected()) {
      KeepAlive();
    }
  }
}

// The transport is only replaced under the lock, so it is looked at only
// while the lock is held.
void TLPCTimerThread::KeepAlive() {
  TBusyFlag& lock = mController.Locked();
  while (!lock.tryAcquire()) {
    if (WaitStopped(kStep)) {
      return;
    }
  }
  TIODriverBase* io = mController.IODriver();
  // The events of this read wait for the next status tick.
  const TLinkHold hold(lock, io);
  if (mEnabled && mController.Connected() && io != nullptr &&
      LinkIdle(mClock.TickCount(), io->LastRequest())) {
    mController.TestRCI();
  }
}

}  // namespace nelvo::machine
