// How fast NelvoSim steps: simulated steps per second of wall time for one
// 4-axis line of 10^6 steps, planned as the interpreter plans it.
#include <benchmark/benchmark.h>

#include "platform/Clock.h"
#include "simulator/Board.h"

namespace {

using nelvo::sim::TAxes;
using nelvo::sim::TBoard;

constexpr std::int64_t kSteps = 1000000;
const TAxes kTarget{1000000, 700000, -300000, 100000};

void Prepare(TBoard& board) {
  board.InitIo();
  board.ColdBoot();
  board.State.Resolution.fill(1000);
  board.State.EffectiveOverride = board.State.MaxFeed;
  board.Engine.Select(true);
  board.Planner.PlanLine(kTarget, 0, 60000, 0);
  board.Timer.SetStepRate(1000);
}

// Runs the line to its end with advance(board) and reports the step rate.
template <typename Advance>
void RunLine(benchmark::State& state, Advance advance) {
  nelvo::platform::ManualClock clock;
  for (auto _ : state) {
    state.PauseTiming();
    TBoard board(clock, "bench");
    Prepare(board);
    state.ResumeTiming();
    while (board.State.M0 != kTarget) {
      advance(board);
    }
    benchmark::DoNotOptimize(board.State.M0);
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(kSteps * state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

// The step engine alone, one call per step.
void BM_StepEngineLine(benchmark::State& state) {
  RunLine(state, [](TBoard& board) { board.Engine.Step(); });
}
BENCHMARK(BM_StepEngineLine)->Unit(benchmark::kMillisecond);

// The same line through the main loop's passes, as the program runs it.
void BM_MainLoopLine(benchmark::State& state) {
  RunLine(state, [](TBoard& board) { board.RunPass(); });
}
BENCHMARK(BM_MainLoopLine)->Unit(benchmark::kMillisecond);

}  // namespace
