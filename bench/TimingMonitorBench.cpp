/*
 * Times the timing analyzer dialog offscreen on two clocks: the benchmark's own covers the whole
 * iteration, while a steady_clock pair inside it isolates the switch to active, reported as a
 * separate average.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>

#include "panels/ui/dlgTimingMonitor.h"
#include "bench/OffscreenApplication.h"

namespace {

QApplication& App() { return OffscreenApplication<QApplication>(); }

// A million feed points into the inactive analyzer, then its one setData
// and replot on activation.
void BM_TimingMonitorPoints(benchmark::State& state) {
  // Qt needs its application object before the first widget is constructed, so this call must stay
  // above dlg.
  App();
  constexpr int kPoints = 1'000'000;
  nelvo::panels::TdlgTimingMonitor dlg;
  dlg.resize(816, 608);
  double replotMs = 0;
  for (auto _ : state) {
    dlg.Clear();
    dlg.SetActive(false);
    for (int i = 0; i < kPoints; ++i) {
      dlg.AddPoint(i * 0.001, (i % 1000) * 1.5);
    }
    const auto start = std::chrono::steady_clock::now();
    dlg.SetActive(true);
    replotMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  // The elapsed time behind this rate includes the activation, not the AddPoint calls alone.
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(kPoints) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["activation ms"] = replotMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TimingMonitorPoints)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
