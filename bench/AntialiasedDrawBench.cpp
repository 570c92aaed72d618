/*
 * Times a dashed polyline at line widths 1, 4 and 16 and a knob repaint, with the drawing objects
 * built before the timed loops so that their setup stays out of the result.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "panels/controls/EZLine.h"
#include "panels/controls/KnobCore.h"
#include "panels/controls/KnobPainter.h"

namespace {

using namespace nelvo::panels;

// A zig-zag of 100 joined segments across a screen-sized image.
void BM_EZLinePolyLine(benchmark::State& state) {
  TPixelImage image(800, 600);
  TEZLine line;
  line.LineWidth = static_cast<double>(state.range(0));
  line.PenStyle = nelvo::view::TPenStyle::psDash;
  std::vector<nelvo::view::TPoint> points;
  // 101 points make 100 segments, the count reported as items; x runs from -10 to 790, so the line
  // starts left of the image.
  for (int i = 0; i < 101; ++i)
    points.push_back({8 * i - 10, i % 2 == 0 ? 20 : 580});
  for (auto _ : state) {
    line.StartDistance = 0;
    benchmark::DoNotOptimize(line.PolyLine(points, &image));
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EZLinePolyLine)->Arg(1)->Arg(4)->Arg(16);

// One full repaint of a 64-pixel knob in colour mode.
void BM_KnobPaint(benchmark::State& state) {
  TKnobCore knob;
  knob.Resize(64, 64);
  knob.SetMax(1024);
  TKnobPainter painter;
  TPixelImage background(64, 64, nelvo::view::clWhite);
  int position = 0;
  for (auto _ : state) {
    knob.SetPosition(position++ % 1024);
    // A fresh copy, so no pass paints over the previous knob; the copy is timed too.
    TPixelImage image = background;
    painter.Paint(knob, image, true);
    benchmark::DoNotOptimize(image.At(32, 32));
  }
}
BENCHMARK(BM_KnobPaint);

}  // namespace
