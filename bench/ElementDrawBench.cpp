/*
 * Measures what view elements cost per transform, zoom and pan, and per draw, without the cost of
 * real painting. A preview of 55,000 elements is built outside the timed loops, and both
 * benchmarks walk its list. Drawing goes to a canvas that only consumes coordinates, and the
 * element total turns the loop time into a time per element.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <string_view>

#include "view/Canvas.h"
#include "view/GBMoves.h"
#include "view/Layer.h"
#include "view/Projection3D.h"
#include "view/View3DList.h"

namespace {

using namespace nelvo::view;

// Draws nothing, so the benchmark measures the elements alone.
class DiscardingCanvas : public TCanvas {
public:
  void moveTo(int32_t x, int32_t y) override { sink(x, y); }
  void lineTo(int32_t x, int32_t y) override { sink(x, y); }
  void ellipse(int32_t x1, int32_t y1, int32_t, int32_t) override { sink(x1, y1); }
  void pie(int32_t x1, int32_t y1, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
    sink(x1, y1);
  }
  // Reads the first point without a check, so the span must not be empty.
  void polygon(std::span<const TPoint> points) override { sink(points[0].x, points[0].y); }
  void setPixel(int32_t x, int32_t y, TColor) override { sink(x, y); }
  void textOut(int32_t x, int32_t y, std::string_view) override { sink(x, y); }
  void fillRect(const TRect& rect) override { sink(rect.Left, rect.Top); }
  TRect clipRect() const override { return {0, 0, 800, 600}; }

private:
  // Marks both values as used, so the compiler cannot drop the calculations that led to them.
  void sink(int32_t x, int32_t y) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
};

constexpr int kFeeds = 50000;
constexpr int kArcs = 5000;

// A preview of a long program: feed moves along a spiral and quarter arcs
// between them, every element with its arrow.
struct Preview {
  // The list is given the projection's address and the elements the layer's. Both members are
  // declared before the list, so they are built before it and destroyed after it.
  Preview() : list(&projection, nullptr) {
    projection.SetSpinAlpha(30);
    projection.SetSpinBetha(45);
    for (int i = 0; i < kFeeds; ++i) {
      // b is the a of the next step, so neighbouring moves meet in X and Y; Z is the same at both
      // ends and drops by 0.0001 from one move to the next.
      const double a = i * 0.01, b = (i + 1) * 0.01;
      list.Add(std::make_unique<TGBExG01>(a * std::cos(a), a * std::sin(a), -i * 1e-4,
                                          b * std::cos(b), b * std::sin(b), -i * 1e-4, nullptr,
                                          &layer));
    }
    for (int i = 0; i < kArcs; ++i) {
      // Integer division gives the row: 100 arcs to a row, 3 apart, so i = 250 lands at x = 150, y
      // = 6.
      const double x = (i % 100) * 3.0, y = (i / 100) * 3.0;
      list.Add(std::make_unique<TGBExG02>(TVector(x + 1, y, 0), TVector(x, y - 1, 0),
                                          TVector(x, y, 0), nullptr, &layer));
    }
  }

  void show() {
    for (const auto& element : list.List()) {
      element->Transform();
      element->Zoom(2.5f);
      element->Pan(-400, -300);
    }
  }

  TProjection3D projection;
  TLayer layer{1, "G01", clLime, TPenStyle::psSolid, 1, true, false};
  TView3DList list;
};

// Seconds per element, shown with its prefix ("180n" is 180 ns).
void perElement(benchmark::State& state) {
  // The rate is elements times iterations over time, then inverted: a pass of 11 ms over 55,000
  // elements shows as 200n.
  state.counters["per_element"] = benchmark::Counter(
      kFeeds + kArcs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TransformZoomPan(benchmark::State& state) {
  Preview preview;
  for (auto _ : state)
    preview.show();
  perElement(state);
}
BENCHMARK(BM_TransformZoomPan)->Unit(benchmark::kMillisecond);

void BM_Draw(benchmark::State& state) {
  Preview preview;
  // Run once before the loop, so the elements have been placed and only drawing is timed.
  preview.show();
  DiscardingCanvas canvas;
  for (auto _ : state) {
    for (const auto& element : preview.list.List())
      element->Draw(canvas);
  }
  perElement(state);
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond);

}  // namespace
