/*
 * Runs a program item's wait as a small state machine. A start method records the kind and, for a
 * timed wait, the end time; each Check then tests once whether the wait is over. Dwell and probe
 * stop the step timer, so they must end through Resume, which sets its rate again. An input wait
 * leaves the timer alone and only drops its kind.
 */
#include "simulator/BlockingWait.h"

#include "machine/protocol/StateBits.h"
#include "simulator/Board.h"

namespace nelvo::sim {

using namespace machine::protocol;

namespace {

// Program end or emergency stop ends every wait.
constexpr std::uint32_t kEndOfWait = mbCNC_M30_Mask | mbCNC_EMERGENCY_PRESSED;
constexpr std::uint32_t kZMinusLock = 0x02;
constexpr std::size_t kZ = 2;

}  // namespace

void TBlockingWait::Resume() {
  mBoard.Timer.SetStepRate(1000);
  mKind = TKind::None;
}

void TBlockingWait::StartDwell(std::int32_t milliseconds) {
  mBoard.Timer.Stop();
  mEndMs = mBoard.Time.NowMs() + milliseconds;
  mKind = TKind::Dwell;
}

void TBlockingWait::StartInputWait(std::uint8_t mode, std::int64_t timeoutMs) {
  mMode = mode;
  mEndMs = mBoard.Time.NowMs() + timeoutMs;
  mKind = TKind::InputWait;
}

void TBlockingWait::StartProbe() {
  mBoard.Timer.Stop();
  TBoardState& state = mBoard.State;
  state.Set(mbCNC_PROCESSING_RUNNING);
  state.Clear(mbCNC_V0_REACHD_Mask | mbCNC_ABBORT_INTERPOLATION);
  mKind = TKind::Probe;
}

void TBlockingWait::Check() {
  switch (mKind) {
    case TKind::Dwell:
      CheckDwell();
      break;
    case TKind::InputWait:
      CheckInputWait();
      break;
    case TKind::Probe:
      CheckProbe();
      break;
    case TKind::None:
      break;
  }
}

void TBlockingWait::CheckDwell() {
  TBoardState& state = mBoard.State;
  // Time is tested first: a dwell that has run out leaves the run bits as they are, even if a stop
  // arrived meanwhile.
  if (mBoard.Time.NowMs() >= mEndMs) {
    Resume();
  } else if (state.Has(kEndOfWait)) {
    state.Clear(mbCNC_RUN | mbCNC_PROCESSING_RUNNING);
    Resume();
  }
}

void TBlockingWait::CheckInputWait() {
  TBoardState& state = mBoard.State;
  const bool input0 = state.DInPort & 1;
  // Mode 3 waits for a high input until the time-out; mode 0 waits for a low one and ignores the
  // end time.
  if ((mMode & 2) && mBoard.Time.NowMs() >= mEndMs) {
    mKind = TKind::None;
  } else if (input0 == static_cast<bool>(mMode & 1)) {
    mKind = TKind::None;
  } else if (state.Has(kEndOfWait)) {
    if (!state.Has(mbCNC_RUN) || state.FeedFactor == 0) {
      state.Clear(mbCNC_PROCESSING_RUNNING);
    }
    mKind = TKind::None;
  }
}

// The probe input reads active at once and the step delay is no wait, so
// the probe ends after its first step down, whatever the feed.
void TBlockingWait::CheckProbe() {
  TBoardState& state = mBoard.State;
  if (!(state.LimitSwitches.AxisLockedNeg & kZMinusLock)) {
    state.M0[kZ] = StepSum(state.M0[kZ], -1);
  }
  state.Set(mbCNC_V0_REACHD_Mask);
  state.Clear(mbCNC_PROCESSING_RUNNING);
  // Planner and engine both take over the stepped position, so that neither goes on from where the
  // probe began.
  state.PlannerPos[kZ] = state.M0[kZ];
  mBoard.Engine.SetReference(kZ, state.M0[kZ]);
  state.Clear(kSequenceHold);
  Resume();
}

}  // namespace nelvo::sim
