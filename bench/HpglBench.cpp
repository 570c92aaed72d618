/*
 * Times two import steps: reading a plot file that is one very long line, and ordering 500 random
 * points. The plot is written to a temporary file and its tools are searched once, so the timed
 * loop only loads. The ordering benchmark builds a new node set in each pass, so adding the nodes
 * counts as well.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/BenchSupport.h"
#include "core/TextFile.h"
#include "import/HpglFileReader.h"
#include "import/TsmAlgorithm.h"

namespace {

// A plot written on one line, as drawing programs often write them: pen
// moves around a grid, the pen lifted every tenth command.
std::string OneLinePlot(int commands) {
  std::string line = "IN;SP1;";
  // The longest command, such as "PU3999,3999;", has 12 characters, so 14 per command also leaves
  // room for the header.
  line.reserve(static_cast<size_t>(commands) * 14);
  for (int i = 0; i < commands; ++i) {
    line += i % 10 == 0 ? "PU" : "PD";
    // For i = 110 the line gets "PU70,2010;", since 4070 and 10010 wrap at 4000.
    line += std::to_string((i * 37) % 4000) + "," + std::to_string((i * 91) % 4000) + ";";
  }
  return line;
}

void BM_HpglOneLinePlot(benchmark::State& state) {
  static const ScratchAppData appData;
  const int commands = static_cast<int>(state.range(0));
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("nelvo-bench-" + std::to_string(commands) + ".plt"))
                               .string();
  // The braces make a list of one entry, so the whole plot becomes a single line.
  nelvo::core::SaveTextLines(file, {OneLinePlot(commands)});
  nelvo::import::THpglFileReader reader;
  reader.LoadSettings();
  reader.SearchForTools(file);
  for (auto _ : state) {
    benchmark::DoNotOptimize(reader.LoadFromFile(file));
  }
  state.counters["commands_per_second"] =
      benchmark::Counter(static_cast<double>(commands) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  std::filesystem::remove(file);
}
BENCHMARK(BM_HpglOneLinePlot)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TsmCalculate500(benchmark::State& state) {
  // The fixed seed repeats the same sequence on each call, while passes within a call draw new
  // points from it.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> spread(0, 2000);
  for (auto _ : state) {
    nelvo::import::TTsmAlgorithm tsm;
    for (int i = 0; i < 500; ++i) {
      tsm.AddNode(spread(random), spread(random), 0, nullptr);
    }
    tsm.Calculate();
    benchmark::DoNotOptimize(tsm.GetRouteIdx(0));
  }
}
BENCHMARK(BM_TsmCalculate500)->Unit(benchmark::kMillisecond);

}  // namespace
