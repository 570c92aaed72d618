#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "machine/controller/CursorKey.h"
#include "machine/controller/KeyStateTable.h"
#include "platform/Thread.h"

namespace nelvo::machine {

class TCncParams;

// The main window's key poller: every DeltaT ms it writes the jog direction
// of each axis into the CNC parameters' Cursor and marks them changed; the
// main window reads and clears them. The keys come from the program's own
// key table, never from the system keyboard.
//
// Created suspended; the owner starts it and ends it with Terminate (or
// through a platform::ThreadPtr), which also ends a running wait at once.
class TCursorThread : public platform::Thread {
public:
  TCursorThread(TCncParams& aCncParams, const TKeyStateTable& aKeys);
  ~TCursorThread() override;

  int32_t DeltaT() const { return mDeltaT.load(); }
  // Periods below 1 ms are taken as 1 ms, so the loop never spins.
  void SetDeltaT(int32_t value);
  TCncParams& CncParams() const { return mCNCparams; }

  // One sample of the eight keys into the parameters. The plus key wins when
  // both keys of an axis are down; CursorChanged is only ever set here.
  void Sample();

protected:
  void Execute() override;
  void TerminatedSet() override;

private:
  std::atomic<int32_t> mDeltaT{50};
  TCncParams& mCNCparams;
  const TKeyStateTable& mKeys;
  std::mutex mWaitMutex;
  std::condition_variable mWake;
};

}  // namespace nelvo::machine
