/*
 * Times out a silent host and held jog keys. Check() advances both counts; once the host's count
 * has run out, the time-out flag lets Expire() run a single time, until Restart() and the next
 * check clear the flag.
 */
#include "simulator/Watchdog.h"

#include "machine/protocol/StateBits.h"
#include "simulator/Board.h"

namespace nelvo::sim {

using namespace machine::protocol;

namespace {

constexpr std::int32_t kCheckMs = 100;

}  // namespace

std::int32_t JogKeyTimeoutChecks(std::uint32_t milliseconds) {
  return milliseconds == 0 ? 10 : static_cast<std::int32_t>(milliseconds / 100);
}

void TWatchdog::SetTimeout(std::uint32_t value) {
  if (value == 0) {
    mTimeoutMs = 30000;
    return;
  }
  // 0x87D0 gives 2000 ms with the pause flag set.
  mTimeoutMs = static_cast<std::int32_t>(value & 0x7FFF);
  mPause = (value & 0x8000) != 0;
}

void TWatchdog::Check() {
  TBoardState& state = mBoard.State;
  if (state.JogKeyCounter > state.JogKeyTimeout) {
    state.JogKeys = 0;
  } else {
    ++state.JogKeyCounter;
  }
  // Compared before it is advanced: with 2000 ms the count stops at 2100 and the 22nd check
  // expires.
  if (mElapsedMs <= mTimeoutMs) {
    mElapsedMs += kCheckMs;
    state.Clear(mbCNC_APP_TIMEOUT_FLAG);
    return;
  }
  if (!state.Has(mbCNC_APP_TIMEOUT_FLAG)) {
    Expire();
  }
}

void TWatchdog::Expire() {
  TBoardState& state = mBoard.State;
  state.Set(mbCNC_APP_TIMEOUT_FLAG);
  if (mPause) {
    // A pause leaves the queue and the outputs as they are.
    state.Set(mbCNC_APPLICATION_TIMOUT);
    state.Clear(mbCNC_RUN);
    return;
  }
  state.Clear(mbCNC_AUTOMATIC | mbCNC_PROCESSING_RUNNING);
  state.Set(mbCNC_APPLICATION_TIMOUT | mbCNC_ABBORT_INTERPOLATION);
  state.FeedFactor = 0;
  state.SpeedFactor = 0;
  mBoard.Outputs.SetFeed(state.MaxFeed);
  mBoard.Outputs.SetSpindleSpeed(state.MaxSpindleSpeed);
  mBoard.Outputs.Coolant(false);
  mBoard.Outputs.Vacuum(false);
  mBoard.Engine.StopMotion();
}

}  // namespace nelvo::sim
