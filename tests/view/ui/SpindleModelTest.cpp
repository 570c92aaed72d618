#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <memory>
#include <string>

#include "tests/view/ui/ViewUiTest.h"
#include "view/GBExCylinder.h"
#include "view/GBExSim.h"
#include "view/GBMoves.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/View3DList.h"
#include "view/ui/View3D.h"

namespace nelvo::view {
namespace {

// The spindle model moving over a path in a live view, set up as the main
// window does: its own list on an XOR layer beside the path list.
class SpindleModelTest : public test::ViewUiTest {
protected:
  SpindleModelTest() {
    PathLayers.Add(
        std::make_unique<TLayer>(1, "Path", clYellow, TPenStyle::psSolid, 1, true, false));
    auto spindle =
        std::make_unique<TLayer>(0, "Spindle", clLime, TPenStyle::psSolid, 1, true, false);
    spindle->Pen().Mode = TPenMode::pmXor;
    TLayer* xorLayer = spindle.get();
    SimLayers.Add(std::move(spindle));
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    TView3DCore& core = view.core();
    core.SetBackgroundColor(clBlack);
    // Axes and rulers are drawn over the lists; the model crosses them.
    core.SetAxis(true);
    core.SetRuler(true);
    core.SetLayerList(&PathLayers);
    Path = std::make_unique<TView3DList>(&core.Projection3D(), &PathLayers);
    Sim = std::make_unique<TView3DList>(&core.Projection3D(), &SimLayers);
    auto model = std::make_unique<TGBExSim>(TVector(0, 0, 0), 4, 20, &core.Projection3D(), xorLayer,
                                            xorLayer, xorLayer, xorLayer);
    Model = model.get();
    Sim->Add(std::move(model));
    core.AddList(Path.get());
    core.AddList(Sim.get());
    // Added after registering, as the preview adds its path, so it keeps its layer.
    Path->Add(std::make_unique<TGBExG01>(0, 0, 0, 60, 40, -10, &core.Projection3D(),
                                         PathLayers.Get("Path")));
    for (TView3DList* list : {Path.get(), Sim.get()}) {
      list->SetActive(true);
      list->SetVisible(true);
      list->SetChanged(true);
    }
    core.ViewISO();
    core.ZoomAll();
    Settle();
  }

  // Runs pending paint events, as the event loop does between two moves.
  void Settle() {
    view.repaint();
    QApplication::processEvents();
  }
  void Move(double x, double y, double z) { Model->MoveTo(x, y, z, view.canvas()); }
  // The pixels that differ from a full repaint of the scene as it is now.
  int DifferenceToFreshPaint() {
    Settle();
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    view.requestRepaint();
    Settle();
    const QImage fresh = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int y = 0; y < fresh.height(); ++y)
      for (int x = 0; x < fresh.width(); ++x)
        differ += (shown.pixel(x, y) & 0xFFFFFF) != (fresh.pixel(x, y) & 0xFFFFFF);
    return differ;
  }

  int LimePixels() {
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int lime = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        lime += (shown.pixel(x, y) & 0xFFFFFF) == 0x00FF00;
    return lime;
  }

  TLayerList PathLayers;
  TLayerList SimLayers;
  std::unique_ptr<TView3DList> Path;
  std::unique_ptr<TView3DList> Sim;
  TGBExSim* Model = nullptr;
  TView3D view;
};

TEST_F(SpindleModelTest, MovesBetweenRepaintsLeaveTheModelOnceAtItsLastPlace) {
  Move(10, 5, 0);
  Settle();
  Move(10, 5, -2);
  view.requestRepaint();
  Move(20, 5, -2);
  Settle();
  Move(2.5, -4, -2);
  view.requestRepaint();
  Settle();
  Move(30, 20, -5);
  EXPECT_EQ(DifferenceToFreshPaint(), 0);
  EXPECT_GT(LimePixels(), 500);
  const std::string file = std::string(NELVO_SCREENSHOT_DIR) + "/spindle-model.png";
  EXPECT_TRUE(view.grab().toImage().save(QString::fromStdString(file)));
}

TEST_F(SpindleModelTest, ResizesAndTurnsOfTheViewKeepTheModelInStep) {
  Move(10, 5, 0);
  view.resize(500, 350);
  Move(15, 5, 0);
  Settle();
  Move(20, 10, -2);
  view.core().ViewTop();
  Model->UpdatePos(view.canvas());
  Settle();
  Model->UpdatePos(view.canvas());
  view.resize(300, 260);
  Settle();
  Move(5, 5, -1);
  EXPECT_EQ(DifferenceToFreshPaint(), 0);
  EXPECT_GT(LimePixels(), 100);
}

TEST_F(SpindleModelTest, AToolChangeBetweenMovesLeavesNoOldTool) {
  Move(10, 5, 0);
  Settle();
  Model->SetToolDiameter(10, &view.canvas());
  Model->SetToolHeight(30, &view.canvas());
  Move(20, 5, -2);
  Model->SetToolHeight(10, &view.canvas());
  Settle();
  Move(25, 0, -2);
  EXPECT_EQ(DifferenceToFreshPaint(), 0);
}

TEST_F(SpindleModelTest, RegisteringItsListKeepsTheModelOnItsXorLayer) {
  // The sim list was registered after the model was in it: the view's layer
  // list reached the model and must not have replaced its layer.
  const TLayer* xorLayer = SimLayers.Get("Spindle");
  EXPECT_TRUE(std::all_of(Model->GroupList().begin(), Model->GroupList().end(),
                          [&](const auto& member) { return member->Layer() == xorLayer; }));
  Sim->SetLayerList(&PathLayers);
  EXPECT_EQ(Model->Tool()->Layer(), xorLayer);
}

}  // namespace
}  // namespace nelvo::view
