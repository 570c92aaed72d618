/*
 * Times the contour passes over a closed polygon of 10,000 short segments. The polygon is built
 * once, and its elements are handed over as plain pointers. Each timed pass then fills a new path
 * list, whose element count feeds both a coverage check and the reported rate.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "modeller/cam/ContourProcessing.h"
#include "view/GBMoves.h"
#include "view/View3DList.h"

namespace {

using nelvo::modeller::TCamClosedContourProcessing;
using nelvo::modeller::TElementPointers;

// A closed polygon of n segments on a circle of radius 50 mm.
std::vector<std::unique_ptr<nelvo::view::TGBExG01>> Polygon(int n) {
  std::vector<std::unique_ptr<nelvo::view::TGBExG01>> list;
  auto corner = [n](int i, double& x, double& y) {
    // The modulo maps corner n back to corner 0, so the last segment ends exactly where the first
    // begins, with no rounding gap.
    const double angle = 2 * std::numbers::pi * (i % n) / n;
    x = 50 * std::cos(angle);
    y = 50 * std::sin(angle);
  };
  for (int i = 0; i < n; ++i) {
    double x1, y1, x2, y2;
    corner(i, x1, y1);
    corner(i + 1, x2, y2);
    list.push_back(std::make_unique<nelvo::view::TGBExG01>(x1, y1, 0, x2, y2, 0, nullptr, nullptr));
  }
  return list;
}

// Tool radius 1 mm inside, three roughing passes of 1 mm and a finishing
// pass with 0.5 mm allowance.
void BM_ClosedPolygonRoughAndFinish(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto polygon = Polygon(n);
  // Holds borrowed pointers only; polygon owns the elements and has to outlive this list.
  TElementPointers list;
  for (const auto& e : polygon)
    list.push_back(e.get());
  int64_t elements = 0;
  for (auto _ : state) {
    nelvo::view::TView3DList path;
    TCamClosedContourProcessing p(&path, nullptr);
    p.SetParams(&list, nullptr, nullptr, nullptr, 1, 0.5, 1,
                nelvo::view::TCorrection::correction_left, 3, 1);
    p.Process();
    elements += path.GetCount();
    // Three roughing passes and one finishing pass need at least one element per segment each:
    // 40,000 for n = 10,000.
    if (path.GetCount() < 4 * n) {
      state.SkipWithError("the passes do not cover the polygon");
      break;
    }
  }
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(elements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClosedPolygonRoughAndFinish)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
