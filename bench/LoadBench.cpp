#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "core/CVector.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CamProcessingThread.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "platform/FloatText.h"

namespace {

// A CAM-style program: chords along a circle, a rapid lift now and then,
// and a feed change every thousand lines.
std::vector<std::string> GeneratedProgram(int lines) {
  std::vector<std::string> text;
  text.reserve(static_cast<size_t>(lines));
  for (int i = 0; i < lines; ++i) {
    const double phi = i * 2 * std::numbers::pi / 400;
    const std::string x = nelvo::platform::FloatToStr(std::round(4000 * std::cos(phi)) / 100);
    const std::string y = nelvo::platform::FloatToStr(std::round(4000 * std::sin(phi)) / 100);
    if (i % 1000 == 0) {
      text.push_back("F" + std::to_string(300 + (i / 1000) % 10 * 300));
    } else if (i % 500 == 0) {
      text.push_back("G00 X" + x + " Y" + y + " Z5");
    } else {
      text.push_back("G01 X" + x + " Y" + y + " Z-1");
    }
  }
  return text;
}

// A whole load over the processing thread, interpreting and planning, with
// the thread's pauses taken out. The work runs on the worker, so the rate
// is over real time.
void BM_LoadProgram(benchmark::State& state) {
  static ScratchAppData appData;
  constexpr int kLines = 1'000'000;
  const int window = static_cast<int>(state.range(0));
  const std::vector<std::string> program = GeneratedProgram(kLines);
  nelvo::core::TWorkPieceGroup group;
  nelvo::core::TCVector w0(10.0);
  nelvo::interp::TCncProcessor cnc("", 20);
  cnc.SetSleep([](uint32_t) {});
  nelvo::interp::TLAHBuffer planner(window);
  planner.SetLABLen(window);
  planner.SetaI(100);
  planner.SetaII(-100);
  planner.SetG00Feed(3000);
  for (auto _ : state) {
    cnc.Reset();
    cnc.mSetWPG(&group);
    cnc.SetW0Position(&w0);
    cnc.GCodeList() = program;
    planner.SetCmdList(&cnc.CommandList());
    planner.ResetBuffer();
    nelvo::interp::TCamProcessingThread thread(&cnc, &planner, [](uint32_t) {});
    thread.WaitFor();
    benchmark::DoNotOptimize(cnc.CommandItemCount());
  }
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLines,
                                                 benchmark::Counter::kIsRate);
  state.counters["peak RSS bytes/move"] = PeakResidentBytes() / kLines;
  state.counters["entries"] = cnc.CommandItemCount();
}
BENCHMARK(BM_LoadProgram)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
