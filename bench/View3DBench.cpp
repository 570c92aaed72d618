// The 3D view painting a long tool path into its Qt back buffer at full-HD
// size: a full paint (every list re-projected) and the repaints a pan drag
// and a zoom drag cause on every mouse move.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <cmath>
#include <memory>

#include "view/GBMoves.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/View3DCore.h"
#include "view/View3DHost.h"
#include "view/View3DList.h"
#include "view/ui/QPainterCanvas.h"
#include "bench/OffscreenApplication.h"

namespace {

using namespace nelvo::view;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

QGuiApplication& application() { return OffscreenApplication<QGuiApplication>(); }

class BenchHost : public TView3DHost {
public:
  TCanvas& canvas() override { return Canvas; }
  void requestRepaint() override {}
  void setScreenCursor(int) override {}
  void setControlCursor(int) override {}

  QPainterCanvas Canvas{kWidth, kHeight};
};

// A pocket-like path of n feed moves: a spiral over 200 mm climbing in z,
// fitted into the ISO view, arrows off.
struct Scene {
  explicit Scene(int n) {
    application();
    view = std::make_unique<TView3DCore>(host, kWidth, kHeight);
    layers.Add(std::make_unique<TLayer>(1, "G01", clLime, TPenStyle::psSolid, 1, true, false));
    view->SetLayerList(&layers);
    view->AddList(&path);
    path.SetActive(true);
    TLayer* layer = layers.Get("G01");
    double px = 0, py = 0, pz = 0;
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      const double a = t * 400 * 3.14159265;
      const double x = 100 * t * std::cos(a), y = 100 * t * std::sin(a), z = -10 * t;
      auto move = std::make_unique<TGBExG01>(px, py, pz, x, y, z, nullptr, layer);
      move->SetState(sfArrow, false);
      path.Add(std::move(move));
      px = x;
      py = y;
      pz = z;
    }
    view->ViewISO();
    view->Paint();
    host.Canvas.image();
  }

  BenchHost host;
  TLayerList layers;
  TView3DList path;
  std::unique_ptr<TView3DCore> view;
};

void BM_FullPaint(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.view->Changed();
    scene.view->Invalidate();
    scene.view->Paint();
    benchmark::DoNotOptimize(scene.host.Canvas.image().constBits());
  }
}
BENCHMARK(BM_FullPaint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Mouse moves of 10 px back and forth with the button held.
void dragBackAndForth(benchmark::State& state, void (TView3DCore::*mode)()) {
  Scene scene(static_cast<int>(state.range(0)));
  (scene.view.get()->*mode)();
  scene.view->MouseDown(mbLeft, 0, 960, 540);
  int step = 0;
  for (auto _ : state) {
    scene.view->MouseMove(ssLeft, (++step % 2) ? 970 : 950, 540);
    benchmark::DoNotOptimize(scene.host.Canvas.image().constBits());
  }
  scene.view->MouseUp(mbLeft, 0, 960, 540);
}

void BM_RepaintAfterPan(benchmark::State& state) {
  dragBackAndForth(state, &TView3DCore::PanEnable);
}
BENCHMARK(BM_RepaintAfterPan)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterZoomStep(benchmark::State& state) {
  dragBackAndForth(state, &TView3DCore::ZoomEnable);
}
BENCHMARK(BM_RepaintAfterZoomStep)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
