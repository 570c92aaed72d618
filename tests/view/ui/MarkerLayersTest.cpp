/*
 * Checks that position markers keep the layers they were built with, although their list is made
 * on one layer list and registered with a view holding another. The fixture builds both layer
 * lists, fills the centre list, registers it and paints once, so each test starts from a drawn
 * scene. One test then compares layer pointers, the other counts coloured pixels in a grab of the
 * window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "tests/view/ui/ViewUiTest.h"
#include "view/GBMarkers.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/View3DList.h"
#include "view/ui/QPainterCanvas.h"
#include "view/ui/View3D.h"

namespace nelvo::view {
namespace {

// The position markers set up as the main window does: the centre list is
// made on the spindle's layer list and filled with markers on the preview
// layers before it is registered with a view holding the preview layers.
class MarkerLayersTest : public test::ViewUiTest {
protected:
  MarkerLayersTest() {
    // Emptied first, as the preview does, so "Layer0" is the first layer.
    Preview.ClearAll();
    Spindle.ClearAll();
    for (const auto& [name, color] : std::vector<std::pair<std::string, TColor>>{
             {"Layer0", clLime},
             {"WLine", clRed},
             {"WText", clWhite},
             {"WFill", clBlue},
             {"RLine", clYellow},
             {"RText", clWhite},
             {"RFill", clFuchsia}}) {
      // The count is read before the layer is added, so the number passed rises by one with each
      // layer.
      Preview.Add(std::make_unique<TLayer>(Preview.Count(), name, color, TPenStyle::psSolid, 1,
                                           true, false));
    }
    Spindle.Add(
        std::make_unique<TLayer>(0, "Spindle", clAqua, TPenStyle::psSolid, 1, true, false));
    view.resize(400, 300);
    view.show();
    QApplication::processEvents();
    TView3DCore& core = view.core();
    core.SetBackgroundColor(clBlack);
    Centre = std::make_unique<TView3DList>(&core.Projection3D(), &Spindle);
    // Places W0 at (0, 0), W1 at (20, 10) and W2 at (40, 20), clear of the reference marker at
    // (50, -10).
    for (int i = 0; i < 3; ++i)
      Markers.push_back(&add<TGBExWorkPieceZero>(20.0 * i, 10.0 * i, "W", "W" + std::to_string(i)));
    Markers.push_back(&add<TGBExReference>(50, -10, "R", "R0"));
    core.SetLayerList(&Preview);
    core.AddList(Centre.get());
    Centre->SetActive(true);
    Centre->SetVisible(true);
    Centre->SetChanged(true);
    core.ViewTop();
    core.ZoomAll();
    view.repaint();
    QApplication::processEvents();
  }

  // The prefix selects the three layers by name: "W" gives WLine, WText and WFill. The reference
  // is taken before the marker is moved into the list; moving the unique_ptr leaves the object
  // where it is, so the reference stays good while the list keeps the marker.
  template <typename Marker>
  Marker& add(double x, double y, const std::string& prefix, const std::string& caption) {
    auto marker = std::make_unique<Marker>(x, y, 0, &view.core().Projection3D(),
                                           Preview.Get(prefix + "Line"),
                                           Preview.Get(prefix + "Text"),
                                           Preview.Get(prefix + "Fill"));
    marker->SetCaption(caption);
    Marker& placed = *marker;
    Centre->Add(std::move(marker));
    return placed;
  }

  int PixelsOf(TColor color) {
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Masking drops the alpha byte, so only red, green and blue are compared.
    const QRgb wanted = QPainterCanvas::toQColor(color).rgb() & 0xFFFFFF;
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        count += (shown.pixel(x, y) & 0xFFFFFF) == wanted;
    return count;
  }

  // Destruction runs upwards from the view, so the view goes before the list it was given, and the
  // list before the layers its markers point to.
  TLayerList Preview;
  TLayerList Spindle;
  std::unique_ptr<TView3DList> Centre;
  std::vector<TGBExCenter*> Markers;
  TView3D view;
};

TEST_F(MarkerLayersTest, RegisteringTheCentreListKeepsEveryMarkerOnItsOwnLayers) {
  for (TGBExCenter* marker : Markers) {
    const std::string prefix = marker->Caption().substr(0, 1);
    SCOPED_TRACE(marker->Caption());
    EXPECT_EQ(marker->Layer(), Preview.Get(prefix + "Line"));
    EXPECT_EQ(marker->TextLayer(), Preview.Get(prefix + "Text"));
    EXPECT_EQ(marker->FillLayer(), Preview.Get(prefix + "Fill"));
  }
  // Handing the list another layer list later leaves them alone too.
  Centre->SetLayerList(&Spindle);
  EXPECT_EQ(Markers.front()->Layer(), Preview.Get("WLine"));
}

TEST_F(MarkerLayersTest, MarkersAreDrawnInTheirLayersColours) {
  // Lime belongs to "Layer0" alone, so a single lime pixel would mean a marker had fallen back to
  // the first layer.
  EXPECT_EQ(PixelsOf(clLime), 0);
  // Three W markers at 40 pixels each ask for more than 120, the single R marker for more than 40.
  // White is not counted, as both text layers share it.
  EXPECT_GT(PixelsOf(clRed), 3 * 40);
  EXPECT_GT(PixelsOf(clYellow), 40);
  EXPECT_GT(PixelsOf(clBlue), 3 * 40);
  EXPECT_GT(PixelsOf(clFuchsia), 40);
  const std::string file = std::string(NELVO_SCREENSHOT_DIR) + "/centre-markers.png";
  EXPECT_TRUE(view.grab().toImage().save(QString::fromStdString(file)));
}

}  // namespace
}  // namespace nelvo::view
