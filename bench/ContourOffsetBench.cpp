#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/CncMoves.h"
#include "core/MessageLogger.h"
#include "interpreter/ClosedContourProcessing.h"

namespace {

using nelvo::core::TCncExG01;
using nelvo::core::TCncObjectList;
using nelvo::core::TCVector;

// A closed polygon of n segments on a circle of radius 50 mm, the kind of
// finely segmented outline CAM programs are made of.
TCncObjectList Polygon(int n) {
  TCncObjectList list;
  auto corner = [n](int i) {
    const double angle = 2 * std::numbers::pi * (i % n) / n;
    return TCVector(50 * std::cos(angle), 50 * std::sin(angle), 0);
  };
  for (int i = 0; i < n; ++i) {
    list.push_back(std::make_unique<TCncExG01>(i, i, corner(i), corner(i + 1)));
  }
  return list;
}

// Tool radius 1 mm inside the polygon.
void BM_ClosedPolygonOffset(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const TCncObjectList polygon = Polygon(n);
  for (auto _ : state) {
    TCncObjectList path;
    nelvo::core::TMessageLogger log;
    nelvo::interp::TClosedContourProcessing builder(path, &log);
    TCVector dummy;
    builder.CalcClosedPathForNelvoDesk(polygon, path, 1, 41, dummy, dummy, dummy, dummy);
    benchmark::DoNotOptimize(path.data());
    if (log.Count() != 0 || path.size() != polygon.size()) {
      state.SkipWithError("the polygon's offset is not one line per segment");
      break;
    }
  }
  state.counters["segments/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClosedPolygonOffset)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
