/*
 * Advances the simulated board by one main-loop pass: the periodic tasks handle slow work and
 * jogging, and the scheduler pass turns step periods into a bounded burst of engine steps.
 */
#include "simulator/Scheduler.h"

#include "machine/protocol/StateBits.h"
#include "simulator/Board.h"

namespace nelvo::sim {

using namespace machine::protocol;

TScheduler::TScheduler(TBoard& board) : mBoard(board), mLastCheckMs(board.Time.TickMs()) {}

void TScheduler::PeriodicTasks() {
  mBoard.ExtIo.Advance();
  if (mBoard.FeedRamp.Installed()) {
    mBoard.FeedRamp.Tick();
  }
  const TBoardState& state = mBoard.State;
  if (state.Has(mbCNC_AUTOMATIC)) {
    return;
  }
  if (state.Has(mbCNC_JOG)) {
    mBoard.ManualFeed.Step();
  } else if (state.FeedFactor != 0) {
    mBoard.Jog.Tick();
  }
}

void TScheduler::SchedulerPass() {
  const std::uint64_t now = mBoard.Time.TickMs();
  // The comparison is strict: a gap of exactly 100 ms does not check yet, 101 does.
  if (now - mLastCheckMs > kWatchdogIntervalMs) {
    mLastCheckMs = now;
    mBoard.Watchdog.Check();
  }
  std::uint64_t totalUs = 0;
  for (int call = 0; call < kMaxCallsPerPass && mBoard.Timer.Enabled(); ++call) {
    mBoard.Engine.Step();
    // A dwell or probe just begun holds the program here, not after the
    // items that follow it.
    if (mBoard.Wait.Installed()) {
      break;
    }
    // Counted after the step, so the crossing call has already run: 300 us periods give four steps
    // (1200).
    totalUs += mBoard.Timer.PeriodUs();
    if (totalUs > kPassBudgetUs) {
      break;
    }
  }
}

}  // namespace nelvo::sim
