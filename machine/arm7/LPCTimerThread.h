#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/Clock.h"
#include "platform/Thread.h"

namespace nelvo::machine {

class TLPCController;

// The ARM7 driver's keep-alive: while the link is up and has been idle for
// a while, it reads the board status so the board's application time-out
// never runs out between program blocks.
//
// Every period (240 ms of the driver's clock) it takes the driver's link
// lock, trying in 10 ms steps (a stop request ends the wait), and runs
// TestRCI when the transport's last request lies more than 260 ms back. A
// transport that never stamps its requests counts as idle, so over the
// serial link it reads every period. It touches nothing but the transport
// and the locked status of the controller information, and raises no event:
// the transport holds the link-error events of its reads for the driver's
// next status tick, on the user-interface thread.
class TLPCTimerThread : public platform::Thread {
public:
  static constexpr uint64_t kIntervall = 240;  // ms
  static constexpr uint64_t kIdleTime = 260;   // ms
  static constexpr uint32_t kStep = 10;        // ms

  TLPCTimerThread(TLPCController& aController, const platform::Clock& aClock);
  ~TLPCTimerThread() override;

  TLPCController& Controller() const { return mController; }
  bool Running() const { return mRunning.load(); }
  uint64_t Intervall() const { return mIntervall; }
  bool Enabled() const { return mEnabled.load(); }
  // On: the period starts now and the thread reads while the link is up.
  // Off: it reads nothing.
  void mSetEnabled(bool Value);
  void Enable(bool Value) { mSetEnabled(Value); }

  // The period rule: true when a period of intervall ms has ended at now,
  // which then becomes the start of the next one.
  static bool PeriodDue(uint64_t now, uint64_t& periodStart, uint64_t intervall = kIntervall);
  // Whether a link whose last request was stamped at lastRequest (0: never)
  // has been idle long enough at now for a keep-alive read.
  static bool LinkIdle(uint64_t now, uint64_t lastRequest);

protected:
  void Execute() override;
  void TerminatedSet() override;

private:
  // Waits ms of real time; true when a stop request came.
  bool WaitStopped(uint32_t ms);
  void KeepAlive();

  TLPCController& mController;
  const platform::Clock& mClock;
  std::atomic<bool> mRunning{false};
  std::atomic<uint64_t> mLastTrigger{0};
  const uint64_t mIntervall = kIntervall;
  std::atomic<bool> mEnabled{false};
  std::mutex mWaitMutex;
  std::condition_variable mWake;
};

}  // namespace nelvo::machine
