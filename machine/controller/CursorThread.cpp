#include "machine/controller/CursorThread.h"

#include <algorithm>

#include "machine/settings/CncParams.h"

namespace nelvo::machine {

TCursorThread::TCursorThread(TCncParams& aCncParams, const TKeyStateTable& aKeys)
    : platform::Thread(true), mCNCparams(aCncParams), mKeys(aKeys) {}

// Execute reads the members, so the thread ends before they go.
TCursorThread::~TCursorThread() {
  TerminateAndWait();
}

void TCursorThread::SetDeltaT(int32_t value) {
  mDeltaT = std::max(value, 1);
}

void TCursorThread::Sample() {
  bool any = false;
  for (int axis = 0; axis < CursorAxisCount; ++axis) {
    const auto slot = static_cast<size_t>(2 * axis);
    int32_t code = 0;
    if (mKeys.IsDown(DefaultCursorKeyCodes[slot])) {
      code = CursorPlusCode(axis);
    } else if (mKeys.IsDown(DefaultCursorKeyCodes[slot + 1])) {
      code = CursorMinusCode(axis);
    }
    mCNCparams.Cursor[static_cast<size_t>(axis)] = code;
    any = any || code != 0;
  }
  if (any) {
    mCNCparams.CursorChanged = true;
  }
}

void TCursorThread::Execute() {
  while (!Terminated()) {
    Sample();
    std::unique_lock lock(mWaitMutex);
    mWake.wait_for(lock, std::chrono::milliseconds(mDeltaT.load()),
                   [this] { return Terminated(); });
  }
}

void TCursorThread::TerminatedSet() {
  // Taking the mutex orders the wake-up after the flag, so a worker about to
  // wait cannot miss it.
  std::lock_guard lock(mWaitMutex);
  mWake.notify_all();
}

}  // namespace nelvo::machine
