#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/RecordingCanvas.h"
#include "view/GBMoves.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/View3DCore.h"
#include "view/View3DHost.h"
#include "view/View3DList.h"

namespace nelvo::view {

// A window stand-in: records what the view draws and asks for.
class TestViewHost : public TView3DHost {
public:
  TCanvas& canvas() override { return Canvas; }
  void requestRepaint() override { ++Repaints; }
  void setScreenCursor(int cursor) override { ScreenCursor = cursor; }
  void setControlCursor(int cursor) override { ControlCursor = cursor; }

  test::RecordingCanvas Canvas;
  int Repaints = 0;
  int ScreenCursor = 99;
  int ControlCursor = 99;
};

// A view of 840 x 640 pixels with a model layer list ("Layer0" at index 1)
// and one active, selectable list "Path".
class ViewFixture : public testing::Test {
protected:
  static constexpr int kWidth = 840;
  static constexpr int kHeight = 640;

  ViewFixture() {
    Host.Canvas.SetClipRect({0, 0, kWidth, kHeight});
    Model.Add(std::make_unique<TLayer>(1, "Layer0", clLime, TPenStyle::psSolid, 1, true, false));
    View = std::make_unique<TView3DCore>(Host, kWidth, kHeight);
    View->SetLayerList(&Model);
    Path.SetName("Path");
    View->AddList(&Path);
    Path.SetActive(true);
    Path.SetEnableSelect(true);
  }

  TLayer* Layer0() const { return Model.Get("Layer0"); }
  TGBExG01* AddG01(double x1, double y1, double z1, double x2, double y2, double z2,
                   TView3DList* list = nullptr) {
    TView3DList& to = list ? *list : Path;
    auto g = std::make_unique<TGBExG01>(x1, y1, z1, x2, y2, z2, &View->Projection3D(), Layer0());
    TGBExG01* raw = g.get();
    to.Add(std::move(g));
    return raw;
  }
  // The screen point halfway along an element.
  static TPoint Middle(const TGraphBase& e) {
    return {(e.P1().xid() + e.P2().xid()) / 2, (e.P1().yjd() + e.P2().yjd()) / 2};
  }
  std::vector<test::CanvasCall> LinesIn(TColor color) const {
    std::vector<test::CanvasCall> found;
    for (const auto& call : Host.Canvas.Lines())
      if (call.pen.Color == color)
        found.push_back(call);
    return found;
  }

  TestViewHost Host;
  TLayerList Model;
  // Declared before the view, so the view goes first, as in the program.
  TView3DList Path;
  std::unique_ptr<TView3DCore> View;
};

}  // namespace nelvo::view
