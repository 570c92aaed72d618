#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

#include "bench/BenchSupport.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "interpreter/LAHBuffer.h"

namespace {

using nelvo::core::TCncExG00;
using nelvo::core::TCncExG01;
using nelvo::core::TCncF;
using nelvo::core::TCVector;

// A command list of the kind CAM programs flatten into: runs of fine chords
// along curves, a rapid between them, and a feed change now and then.
struct Program {
  nelvo::core::TCncObjectList owned;
  nelvo::core::TCncRefList list;

  explicit Program(int moves) {
    TCVector at;
    for (int i = 0; i < moves; ++i) {
      if (i % 1000 == 0) {
        add(std::make_unique<TCncF>(i, i, "F", 300 + (i / 1000) % 10 * 300));
      }
      const double phi = i * 2 * std::numbers::pi / 400;
      TCVector next(40 * std::cos(phi) + i * 1e-3, 40 * std::sin(phi), -1);
      if (i % 500 == 0) {
        next = TCVector(next.x(), next.y(), 5);
        add(std::make_unique<TCncExG00>(i, i, at, next));
      } else {
        add(std::make_unique<TCncExG01>(i, i, at, next));
      }
      at = next;
    }
  }
  void add(std::unique_ptr<nelvo::core::TCncBase> entry) {
    list.push_back(entry.get());
    owned.push_back(std::move(entry));
  }
};

// The planner writes its settings file: keep it out of the user's folder.
void PrivateAppData() {
  static const bool once = [] {
    char folder[] = "/tmp/nelvo-bench-XXXXXX";
    if (mkdtemp(folder) != nullptr) {
      setenv("NELVO_APPDATA", (std::string(folder) + "/").c_str(), 1);
    }
    return true;
  }();
  (void)once;
}

// Plans a 1,000,000-move program from start to finish without pauses.
void BM_PlanProgram(benchmark::State& state) {
  PrivateAppData();
  constexpr int kMoves = 1'000'000;
  const int window = static_cast<int>(state.range(0));
  Program program(kMoves);
  nelvo::interp::TLAHBuffer planner(window);
  planner.SetLABLen(window);
  planner.SetaI(100);
  planner.SetaII(-100);
  planner.SetG00Feed(3000);
  planner.SetdvMax(TCVector(0.5));
  planner.SetCmdList(&program.list);
  for (auto _ : state) {
    planner.ResetBuffer();
    while (!planner.finished()) {
      planner.Process();
    }
    benchmark::DoNotOptimize(program.list.back());
  }
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kMoves,
                                                 benchmark::Counter::kIsRate);
  state.counters["peak RSS bytes/move"] = PeakResidentBytes() / kMoves;
}
BENCHMARK(BM_PlanProgram)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
