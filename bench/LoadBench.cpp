#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "bench/CamProgram.h"
#include "core/CVector.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CamProcessingThread.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"

namespace {

// Interpreter and planner as the main window sets them up for a load.
struct TLoadMachine {
  explicit TLoadMachine(int window) : planner(window) {
    cnc.SetSleep([](uint32_t) {});
    planner.SetLABLen(window);
    planner.SetaI(100);
    planner.SetaII(-100);
    planner.SetG00Feed(3000);
  }

  // After the program is in the interpreter: the processing thread over
  // interpreter and planner, with its pauses or without.
  void Process(bool pauses) {
    planner.SetCmdList(&cnc.CommandList());
    planner.ResetBuffer();
    if (pauses) {
      nelvo::interp::TCamProcessingThread thread(&cnc, &planner);
      thread.WaitFor();
    } else {
      nelvo::interp::TCamProcessingThread thread(&cnc, &planner, [](uint32_t) {});
      thread.WaitFor();
    }
    benchmark::DoNotOptimize(cnc.CommandItemCount());
  }
  void Prepare() {
    cnc.mSetWPG(&group);
    cnc.SetW0Position(&w0);
  }

  nelvo::core::TWorkPieceGroup group;
  nelvo::core::TCVector w0{10.0};
  nelvo::interp::TCncProcessor cnc{"", 20};
  nelvo::interp::TLAHBuffer planner;
};

// A whole load over the processing thread, interpreting and planning, with
// the thread's pauses taken out. The work runs on the worker, so the rate
// is over real time.
void BM_LoadProgram(benchmark::State& state) {
  static ScratchAppData appData;
  constexpr int kLines = 1'000'000;
  const std::vector<std::string> program = GeneratedCamProgram(kLines);
  TLoadMachine machine(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    machine.cnc.Reset();
    machine.Prepare();
    machine.cnc.GCodeList() = program;
    machine.Process(false);
  }
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLines,
                                                 benchmark::Counter::kIsRate);
  state.counters["peak RSS bytes/move"] = PeakResidentBytes() / kLines;
  state.counters["entries"] = machine.cnc.CommandItemCount();
}
BENCHMARK(BM_LoadProgram)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The generated program as a file in the temporary folder for the whole
// run, removed at the end.
struct TCamFile {
  explicit TCamFile(int lines)
      : name((std::filesystem::temp_directory_path() /
              ("nelvo-load-bench-" + std::to_string(::getpid()) + ".nc"))
                 .string()) {
    std::ofstream out(name, std::ios::binary);
    WriteCamFile(out, lines);
  }
  ~TCamFile() { std::remove(name.c_str()); }
  TCamFile(const TCamFile&) = delete;
  TCamFile& operator=(const TCamFile&) = delete;

  std::string name;
};

// The million-line program as a file, loaded as the main window loads it:
// LoadFile, then the processing thread over interpreter and planner. Second
// argument 0: the thread's pauses taken out; 1: the pauses as the user
// waits them out. The file is written once per process, line by line.
void BM_LoadFile(benchmark::State& state) {
  static ScratchAppData appData;
  constexpr int kLines = 1'000'000;
  constexpr int kFileLines = kLines + 4;
  static const TCamFile camFile(kLines);
  TLoadMachine machine(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    machine.Prepare();
    if (machine.cnc.LoadFile(camFile.name) != 0) {
      state.SkipWithError("the program file cannot be read");
      break;
    }
    machine.Process(state.range(1) != 0);
  }
  state.counters["lines/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFileLines, benchmark::Counter::kIsRate);
  state.counters["peak RSS bytes/line"] = PeakResidentBytes() / kFileLines;
  state.counters["entries"] = machine.cnc.CommandItemCount();
}
BENCHMARK(BM_LoadFile)
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
