// Two dumps of a million lines with a thousand scattered changes: the
// comparison the parser check runs on a large program.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/LineDiff.h"

namespace {

void BM_LineDiffMillionLinesThousandChanges(benchmark::State& state) {
  constexpr size_t Lines = 1'000'000;
  std::mt19937 random(42);
  std::vector<uint32_t> one(Lines);
  for (uint32_t& hash : one) {
    hash = random();
  }
  std::vector<uint32_t> two = one;
  std::uniform_int_distribution<size_t> where(0, Lines - 1);
  for (int i = 0; i < 1000; ++i) {
    two[where(random)] = random();
  }
  nelvo::platform::TLineDiff diff;
  for (auto _ : state) {
    benchmark::DoNotOptimize(diff.Execute(one, two));
  }
  state.counters["rows"] = diff.Count();
  state.counters["modifies"] = diff.DiffStats().modifies;
}
BENCHMARK(BM_LineDiffMillionLinesThousandChanges)->Unit(benchmark::kMillisecond);

}  // namespace
