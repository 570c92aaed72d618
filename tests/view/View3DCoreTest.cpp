/*
 * Drives a 3D view through its layers, settings, painting, zooming and streaming, mostly on a
 * shared fixture with one model and one list named Path. Painting goes to a recording canvas, so
 * tests clear it, call Paint and then pick out lines and texts by pen or font colour. Grid and
 * rulers live in system lists that UpdateGrid and UpdateRuler rebuild, while the lists added to
 * the view belong to the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/view/View3DTestSupport.h"
#include "view/ElementStream.h"
#include "view/GBExGroup.h"
#include "view/ViewHistory.h"

namespace nelvo::view {
namespace {

using test::CanvasOp;

TEST(View3DCoreTest, SystemLayersAfterCreation) {
  TestViewHost host;
  TView3DCore view(host, 400, 300);
  struct Row {
    const char* name;
    TColor color;
    int32_t width;
  };
  // Colours keep red in the low byte, so 0x0000FF is red and 0x00FFFF is yellow.
  const Row rows[] = {{"Background", 0x000000, 1}, {"CoordX", 0x00FF00, 2}, {"CoordY", 0x0000FF, 2},
                      {"CoordZ", 0x00FFFF, 2},     {"RulerX", 0x00FF00, 2}, {"RulerY", 0x0000FF, 2},
                      {"RulerZ", 0x00FFFF, 2},     {"GridXY", 0x323232, 2}, {"GridXZ", 0x282828, 1},
                      {"GridYZ", 0x808080, 1}};
  const TLayerList& layers = view.LayerListSystem();
  // The Default layer comes first and the ten named ones follow. IDs count from 0 at Background,
  // so a layer's position is one more than its ID.
  ASSERT_EQ(layers.Count(), 11);
  EXPECT_EQ(layers.Get(0)->Name(), "Default");
  for (int i = 0; i < 10; ++i) {
    const TLayer& l = *layers.Get(i + 1);
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(l.Name(), rows[i].name);
    EXPECT_EQ(l.ID(), i);
    EXPECT_EQ(l.Color(), rows[i].color);
    EXPECT_EQ(l.Width(), rows[i].width);
    EXPECT_TRUE(l.Visible());
    EXPECT_FALSE(l.Frozen());
    EXPECT_EQ(l.PenStyle(), TPenStyle::psSolid);
  }
  EXPECT_EQ(view.GetBackgroundColor(), clBlack);
  EXPECT_FALSE(view.Axis());
  EXPECT_FALSE(view.Grid());
  EXPECT_FALSE(view.Ruler());
  // A new view starts with its pan at minus the width and height.
  EXPECT_EQ(view.XPan(), -400);
  EXPECT_EQ(view.YPan(), -300);
}

class View3DSettingsTest : public ViewFixture {};

TEST_F(View3DSettingsTest, AnEmptySectionKeepsThePensInForce) {
  // ReadIni covers the model's layers as well as the system ones, so a model layer with unusual
  // values shows whether missing keys alter anything.
  Model.Add(std::make_unique<TLayer>(2, "Layer3", clSkyBlue, TPenStyle::psDot, 3, true, false));
  View->SetBackgroundColor(clBlack);
  platform::IniFile ini;
  EXPECT_EQ(View->ReadIni(ini), 0);
  EXPECT_EQ(View->GetBackgroundColor(), clBlack);
  EXPECT_EQ(View->LayerListSystem().Get("CoordY")->Color(), clRed);
  const TLayer& layer3 = *Model.Get("Layer3");
  EXPECT_EQ(layer3.Color(), clSkyBlue);
  EXPECT_EQ(layer3.PenStyle(), TPenStyle::psDot);
  EXPECT_EQ(layer3.Width(), 3);
  EXPECT_EQ(View->GridPlain(), TGridPlain::GridPlainXY);
  EXPECT_TRUE(View->Grid());
  EXPECT_FLOAT_EQ(View->ViewSpaceMax().y(), 400);

  platform::IniFile out;
  View->WriteIni(out);
  // Known colours are written by name and others as hexadecimal with a dollar sign. Enumerations
  // are written as ordinals, so psDot becomes 2.
  EXPECT_EQ(out.ReadString("View3D", "Default.Color", ""), "clBlack");
  EXPECT_EQ(out.ReadString("View3D", "GridXY.Color", ""), "$00323232");
  EXPECT_EQ(out.ReadString("View3D", "GridPlane", ""), "0");
  EXPECT_EQ(out.ReadString("View3D", "Layer3.PenStyle", ""), "2");
  EXPECT_EQ(out.ReadString("View3D", "ViewSpaceMinx", ""), "-300");
}

TEST_F(View3DSettingsTest, TheBackgroundIsTheDefaultLayerAfterReading) {
  platform::IniFile ini;
  // There is one key for the background and the Default layer. The second key sets a width alone,
  // so the colour of CoordX must survive.
  ini.WriteString("View3D", "Default.Color", "clBlue");
  ini.WriteString("View3D", "CoordX.PenWidth", "3");
  View->ReadIni(ini);
  EXPECT_EQ(View->GetBackgroundColor(), clBlue);
  EXPECT_EQ(View->LayerListSystem().Get("CoordX")->Width(), 3);
  EXPECT_EQ(View->LayerListSystem().Get("CoordX")->Color(), clLime);

  View->SetBackgroundColor(clRed);
  platform::IniFile out;
  View->WriteIni(out);
  EXPECT_EQ(out.ReadString("View3D", "Default.Color", ""), "clRed");
  // Resets the pens but not the background, which stays red. The styles differ from those at
  // creation: CoordY becomes yellow with width 1 instead of red with width 2.
  View->SetDefaultStyles();
  EXPECT_EQ(View->GetBackgroundColor(), clRed);
  EXPECT_EQ(View->LayerListSystem().Get("CoordY")->Color(), clYellow);
  EXPECT_EQ(View->LayerListSystem().Get("CoordY")->Width(), 1);
  EXPECT_EQ(Model.Get("Layer0")->Color(), clLime);
}

TEST_F(View3DSettingsTest, APenWidthOutsideZeroToHundredKeepsTheLayersWidthWithOneReport) {
  std::vector<std::string> reports;
  // The handler is global and captures a local vector by reference, so the earlier one has to be
  // put back before this test ends.
  platform::ErrorReportHandler before = platform::SetErrorReportHandler(
      [&reports](const std::string& text) { reports.push_back(text); });
  platform::IniFile ini;
  // Both ends of the range, 100 and 0, are accepted without a report.
  ini.WriteString("View3D", "CoordX.PenWidth", "100");
  ini.WriteString("View3D", "CoordY.PenWidth", "0");
  ini.WriteString("View3D", "GridXY.PenWidth", "1000000");
  ini.WriteString("View3D", "GridXZ.PenWidth", "-5");
  ini.WriteString("View3D", "GridYZ.PenWidth", "wide");
  View->ReadIni(ini);
  platform::SetErrorReportHandler(std::move(before));
  const TLayerList& system = View->LayerListSystem();
  EXPECT_EQ(system.Get("CoordX")->Width(), 100);
  EXPECT_EQ(system.Get("CoordY")->Width(), 0);
  EXPECT_EQ(system.Get("GridXY")->Width(), 2);
  EXPECT_EQ(system.Get("GridXZ")->Width(), 1);
  EXPECT_EQ(system.Get("GridYZ")->Width(), 1);
  // The fallback is the width the layer already had, hence 2 for GridXY and 1 for the others. Text
  // that is no number is reported in the same words as a number out of range.
  EXPECT_EQ(reports,
            (std::vector<std::string>{
                "Invalid value in settings [View3D] GridXY.PenWidth=1000000, default 2 used",
                "Invalid value in settings [View3D] GridXZ.PenWidth=-5, default 1 used",
                "Invalid value in settings [View3D] GridYZ.PenWidth=wide, default 1 used"}));
}

TEST_F(View3DSettingsTest, ViewSpaceValuesASingleCannotHoldReadAsTheirDefaults) {
  platform::IniFile ini;
  // A single ends near 3.4e38, so 1e39 would turn infinite. Each key falls back by itself, and the
  // valid -12.5 is still taken.
  ini.WriteString("View3D", "ViewSpaceMaxx", "1e39");
  ini.WriteString("View3D", "ViewSpaceMaxy", "nan");
  ini.WriteString("View3D", "ViewSpaceMinz", "-12.5");
  View->ReadIni(ini);
  EXPECT_FLOAT_EQ(View->ViewSpaceMax().x(), 500);
  EXPECT_FLOAT_EQ(View->ViewSpaceMax().y(), 400);
  EXPECT_FLOAT_EQ(View->ViewSpaceMin().z(), -12.5);
}

TEST_F(View3DSettingsTest, AHugeViewSpaceBuildsRunsOfAtMostTenThousandSteps) {
  platform::IniFile ini;
  ini.WriteString("View3D", "ViewSpaceMaxx", "1e12");
  View->ReadIni(ini);
  View->UpdateGrid();
  View->UpdateRuler();
  // Lines whose two ends share the same x are the ones stepped along the x axis. Ten thousand
  // steps give 10001 of them, as the starting line counts too.
  const auto& xy = View->SystemLists().GridXY()->GroupList();
  const auto xLines =
      std::count_if(xy.begin(), xy.end(), [](const auto& e) { return e->P1().x() == e->P2().x(); });
  EXPECT_EQ(xLines, 10001);
  // The negative run of 31 ticks, then the positive one held at the limit.
  EXPECT_EQ(View->SystemLists().RulerX()->GroupList().size(), 31u + 10001u);
}

class View3DDrawingTest : public ViewFixture {
protected:
  // Labels of the x ruler, told apart by a pen of their own.
  std::vector<std::string> RulerXLabels() {
    // The colour is used by no other layer, so texts in it belong to this ruler. The canvas is
    // cleared next, because it would otherwise still hold the labels of earlier frames.
    View->LayerListSystem().Get("RulerX")->SetColor(0x123456);
    Host.Canvas.clear();
    View->Paint();
    std::vector<std::string> labels;
    for (const auto& t : Host.Canvas.Texts())
      if (t.font.Color == 0x123456 && !t.text.empty())
        labels.push_back(t.text);
    return labels;
  }
};

TEST_F(View3DDrawingTest, TheXRulerThinsOutItsLabelsWithTheZoom) {
  View->SetRuler(true);
  // The negative run is labelled at 0 and at full hundreds, the positive one ten units short of
  // each hundred, from 90 to 490.
  EXPECT_EQ(RulerXLabels(), (std::vector<std::string>{"0", "-100", "-200", "-300", "90", "190",
                                                      "290", "390", "490"}));
  View->SetZoomFactor(0.25f);
  // The view is invalidated after every zoom change, so that Paint draws a new frame with the new
  // spacing.
  View->Invalidate();
  EXPECT_EQ(RulerXLabels(), (std::vector<std::string>{"0", "190"}));
  // Exactly 0.5 and 2.0 take the middle band.
  for (float zoom : {0.5f, 2.0f}) {
    View->SetZoomFactor(zoom);
    View->Invalidate();
    EXPECT_EQ(RulerXLabels().size(), 9u) << zoom;
  }
}

TEST_F(View3DDrawingTest, ANarrowViewSpaceStillGivesTwoGridLinesPerRun) {
  // These setters act on the vector itself, so grid and ruler know nothing of the change until
  // they are rebuilt below.
  View->ViewSpaceMin().SetX(0);
  View->ViewSpaceMax().SetX(5);
  View->UpdateGrid();
  View->UpdateRuler();
  // These two planes contain the x direction. The width of 5 rounds to no full step of 10, yet
  // each plane still gets two lines.
  for (TGBExGroup* group : {View->SystemLists().GridXY(), View->SystemLists().GridXZ()}) {
    const auto& m = group->GroupList();
    EXPECT_EQ(
        std::count_if(m.begin(), m.end(), [](const auto& e) { return e->P1().x() == e->P2().x(); }),
        2);
  }
  // No negative run; the positive one starts at 0 with n = round(0.5) = 0.
  EXPECT_TRUE(View->SystemLists().RulerX()->GroupList().empty());
}

TEST_F(View3DDrawingTest, PaintsBackgroundGridListsAxesAndRulersInThisOrder) {
  TLayerList& sys = View->LayerListSystem();
  // Each kind of content gets a colour of its own, so a recorded line shows what it belongs to.
  const TColor grid = 0x010101, axes = 0x020202, rulers = 0x030303, path = clFuchsia;
  for (const char* name : {"GridXY", "GridXZ"})
    sys.Get(name)->SetColor(grid);
  for (const char* name : {"CoordX", "CoordY", "CoordZ"})
    sys.Get(name)->SetColor(axes);
  for (const char* name : {"RulerX", "RulerY", "RulerZ"})
    sys.Get(name)->SetColor(rulers);
  Layer0()->SetColor(path);
  AddG01(0, 0, 0, 100, 50, 0);
  View->SetBackgroundColor(clNavy);
  View->SetGridPlane(TGridPlain::GridPlainXY);
  View->SetAxis(true);
  View->SetRuler(true);
  // One zoom is far below 1 and one far above, since neither the order nor the axis length may
  // depend on it.
  for (float zoom : {0.25f, 5.0f}) {
    SCOPED_TRACE(zoom);
    View->SetZoomFactor(zoom);
    View->Invalidate();
    Host.Canvas.clear();
    View->Paint();
    const auto& calls = Host.Canvas.calls();
    ASSERT_FALSE(calls.empty());
    // The background must come first and span the full width, or it would cover what is already
    // drawn.
    EXPECT_EQ(calls.front().op, CanvasOp::FillRect);
    EXPECT_EQ(calls.front().brush.Color, clNavy);
    EXPECT_EQ(calls.front().points[1].x, kWidth);
    std::vector<int> order;
    for (const auto& call : calls) {
      if (call.op != CanvasOp::LineTo)
        continue;
      const int kind = call.pen.Color == grid     ? 0
                       : call.pen.Color == path   ? 1
                       : call.pen.Color == axes   ? 2
                       : call.pen.Color == rulers ? 3
                                                  : -1;
      // Neighbouring lines of one kind are merged into a single entry. A kind drawn in two
      // separate stretches would appear twice and fail the comparison with 0, 1, 2, 3.
      if (kind >= 0 && (order.empty() || order.back() != kind))
        order.push_back(kind);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    const auto axisLines = LinesIn(axes);
    ASSERT_GE(axisLines.size(), 3u);
    // The first three lines are the axis shafts. They stay 100 pixels long at either zoom, and 1.5
    // allows for end points rounded to whole pixels.
    for (size_t i = 0; i < 3; ++i) {
      const auto& l = axisLines[i];
      EXPECT_NEAR(std::hypot(l.points[1].x - l.points[0].x, l.points[1].y - l.points[0].y), 100,
                  1.5);
    }
    std::set<std::string> labels;
    for (const auto& t : Host.Canvas.Texts())
      if (t.font.Color == axes)
        labels.insert(t.text);
    EXPECT_EQ(labels, (std::set<std::string>{" X", " Y", " Z"}));
  }
}

TEST_F(View3DDrawingTest, ZoomAllFitsALineIntoTheTopView) {
  TViewList history;
  View->SetViewList(&history);
  AddG01(0, 0, 0, 200, 50, 0);
  View->ViewTop();
  // The view is 840 by 640 with margins of 20, which leaves 800 by 600. At two pixels per unit the
  // line needs 400 by 100, so the width decides: 800 / 400 = 2.
  EXPECT_FLOAT_EQ(View->ZoomFactor(), 2.0f);
  // The pan is subtracted from the projected point, so the origin lands at (20, 420). The line is
  // then 200 pixels high and runs from 420 up to 220, centred on 320.
  EXPECT_EQ(View->XPan(), -20);
  EXPECT_EQ(View->YPan(), -420);
  Host.Canvas.clear();
  View->Paint();
  const auto lines = LinesIn(clLime);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0].x, 20);
  EXPECT_EQ(lines[0].points[0].y, 420);
  EXPECT_EQ(lines[0].points[1].x, 820);
  EXPECT_EQ(lines[0].points[1].y, 220);
  // ViewTop leaves a single history entry, although it both turns the camera and fits the zoom.
  EXPECT_EQ(history.Count(), 1);
  EXPECT_EQ(history.CurrentView, 0);
}

TEST_F(View3DDrawingTest, ZoomAllFitsHorizontalAndVerticalLinesAndCentresThem) {
  struct Case {
    double x2, y2;
    float zoom;
    TPoint from, to;
  };
  // An extent of 0 cannot set a scale, so the other direction decides: 800 / 200 = 4 for the
  // horizontal line and 600 / 200 = 3 for the vertical one. The flat direction is centred, at y =
  // 320 or x = 420.
  const Case cases[] = {{100, 0, 4.0f, {20, 320}, {820, 320}},
                        {0, 100, 3.0f, {420, 620}, {420, 20}}};
  for (const Case& c : cases) {
    Path.Clear();
    AddG01(0, 0, 0, c.x2, c.y2, 0);
    View->SetZoomFactor(1);
    View->ViewTop();
    View->Paint();
    EXPECT_FLOAT_EQ(View->ZoomFactor(), c.zoom);
    const TGraphBase& line = *Path.Get(0);
    EXPECT_EQ(line.P1().xid(), c.from.x);
    EXPECT_EQ(line.P1().yjd(), c.from.y);
    EXPECT_EQ(line.P2().xid(), c.to.x);
    EXPECT_EQ(line.P2().yjd(), c.to.y);
  }
}

TEST_F(View3DDrawingTest, ZoomAllLeavesAViewNoWiderOrTallerThanItsMarginsAsItIs) {
  TViewList history;
  View->SetViewList(&history);
  AddG01(0, 0, 0, 200, 50, 0);
  struct Size {
    int32_t width, height;
  };
  // The margins take 40 pixels each way, so each size has at least one direction with nothing left
  // to fit into. Zoom and pan must then stay, and no history entry is made.
  for (const Size size : {Size{30, 30}, Size{40, 640}, Size{840, 40}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    View->Resize(size.width, size.height);
    View->SetZoomFactor(1.5f);
    const int32_t xpan = View->XPan();
    const int32_t ypan = View->YPan();
    View->ViewTop();
    EXPECT_FLOAT_EQ(View->ZoomFactor(), 1.5f);
    EXPECT_EQ(View->XPan(), xpan);
    EXPECT_EQ(View->YPan(), ypan);
    EXPECT_EQ(history.Count(), 0);
  }
  // One pixel is left each way, the smallest size that still gives a positive zoom and a history
  // entry.
  View->Resize(41, 41);
  View->ViewTop();
  EXPECT_GT(View->ZoomFactor(), 0.0f);
  EXPECT_EQ(history.Count(), 1);
}

TEST_F(View3DDrawingTest, ZoomAllOfAnEmptyFirstListPutsTheOriginNearTheBottomLeft) {
  // The fixture's list comes first and is empty. A second list that is active and holds a line
  // does not change the outcome.
  TView3DList second;
  View->AddList(&second);
  second.SetActive(true);
  AddG01(0, 0, 0, 10, 10, 0, &second);
  View->SetZoomFactor(3);
  View->ZoomAll();
  // The origin goes to a tenth of the width and nine tenths of the height: 840 / 10 = 84 and 640 *
  // 0.9 = 576. The zoom stays at 3.
  EXPECT_EQ(View->XPan(), -84);
  EXPECT_EQ(View->YPan(), -576);
  EXPECT_FLOAT_EQ(View->ZoomFactor(), 3);
  TestViewHost host;
  TView3DCore bare(host, 100, 100);
  // A view without any list still answers with an extent of 0.
  EXPECT_EQ(bare.GetExtent().Right, 0);
}

TEST_F(View3DDrawingTest, ListsAreNotOwnedAndOutliveTheView) {
  auto list = std::make_unique<TView3DList>();
  TView3DList never;
  // The codes differ: 2 means that the list is not among those held, 0 that it was taken out, and
  // 3, further down, that the view holds no list at all.
  EXPECT_EQ(View->DeleteList(&never), 2);
  View->AddList(list.get());
  AddG01(0, 0, 0, 1, 1, 0, list.get());
  AddG01(0, 0, 0, 2, 2, 0, list.get());
  EXPECT_EQ(View->DeleteList(list.get()), 0);
  // Taking a list out of the view leaves its elements in it.
  EXPECT_EQ(list->GetCount(), 2);
  View->DeleteList(&Path);
  EXPECT_EQ(View->DeleteList(list.get()), 3);
  View->AddList(list.get());
  // The view goes first while the list is still registered with it, so the list must not be left
  // calling into a dead view.
  View.reset();
  // Its callbacks into the view are quiet now.
  EXPECT_NE(list->Delete(0), nullptr);
  list->SetGetSelect(true);
  EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(View3DDrawingTest, ClearEmptiesTheSystemListsUntilTheyAreRebuilt) {
  AddG01(0, 0, 0, 100, 0, 0);
  View->SetGridPlane(TGridPlain::GridPlainXYZ);
  View->SetAxis(true);
  View->SetRuler(true);
  View->Clear();
  EXPECT_EQ(View->GetCount(), 0);
  EXPECT_EQ(Path.GetCount(), 0);
  // The first round shows that clearing removed grid, axes and rulers, since the one remaining
  // call is the background fill. The second follows a change of grid plane, which alone must not
  // bring the lines back.
  for (int i = 0; i < 2; ++i) {
    View->Invalidate();
    Host.Canvas.clear();
    View->Paint();
    EXPECT_EQ(Host.Canvas.DrawCount(), 1u);
    View->SetGridPlane(TGridPlain::GridPlainXY);
  }
  View->UpdateGrid();
  View->UpdateRuler();
  Host.Canvas.clear();
  View->Paint();
  EXPECT_FALSE(LinesIn(0x323232).empty());
  EXPECT_FALSE(LinesIn(clLime).empty());  // the x ruler
}

TEST_F(View3DDrawingTest, FarZoomSaturatesInsteadOfRaising) {
  View->Projection3D().SetView(TTransformType::pOrthoXY, 0, 90);
  AddG01(0, 0, 0, 2000, 0, 0);
  View->ZoomAll();
  const float fromOne = View->ZoomFactor();
  View->SetPan(0, 0);
  // At this zoom the end point lies at 2000 * 2 * 1e6 = 4e9 pixels, beyond a signed 32-bit
  // integer.
  View->SetZoomFactor(1e6f);
  View->Changed();
  for (int i = 0; i < 100; ++i) {
    View->Invalidate();
    ASSERT_NO_THROW(View->Paint());
  }
  Host.Canvas.clear();
  View->Invalidate();
  View->Paint();
  const auto lines = LinesIn(clLime);
  ASSERT_EQ(lines.size(), 1u);
  // The coordinate is held at one thousand million instead of overflowing.
  EXPECT_EQ(lines[0].points[1].x, 1000000000);
  // Fitting again from the extreme zoom has to find the earlier factor, so the saturated pixel
  // positions must not enter the extent.
  View->ZoomAll();
  EXPECT_NEAR(View->ZoomFactor(), fromOne, 0.01);
}

TEST_F(View3DDrawingTest, SetArrowSizeTakesSizesUpTo200) {
  // A size above 200 is ignored rather than cut down, so the 100 already in force remains.
  View->SetArrowSize(250);
  EXPECT_EQ(View->GetArrowSize(), 100);
  View->SetArrowSize(50);
  EXPECT_DOUBLE_EQ(ArrowWidth(), 1.5);
  EXPECT_DOUBLE_EQ(ArrowLength(), 5.0);
  // Puts back the size that was in force at the start.
  View->SetArrowSize(100);
}

TEST_F(View3DDrawingTest, StreamFormsRoundTrip) {
  AddG01(1, 2, 3, 4, 5, 6);
  platform::BinaryWriter w;
  TView3DCore::StoreList(w, &Path);
  // A null list is stored as a count of 0, which is the integer read after the first list below.
  TView3DCore::StoreList(w, nullptr);
  platform::BinaryReader r(w.Data());
  TView3DList copy;
  // The stream carries no projection or model, so the loader is handed both and ties the new
  // elements to them.
  TView3DCore::LoadList(r, copy, &View->Projection3D(), &Model);
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(copy.Get(0)->ObjectID(), Path.Get(0)->ObjectID());
  EXPECT_FLOAT_EQ(copy.Get(0)->P2().z(), 6);
  EXPECT_EQ(copy.Get(0)->P1().Projection(), &View->Projection3D());
  EXPECT_EQ(r.ReadInt32(), 0);

  // Program words are no list element here.
  platform::BinaryWriter bad;
  bad.WriteInt32(1);
  bad.WriteInt32(ObjID_ExCncM);
  // Bytes after the ID keep the stream from simply running out, so the error concerns the class
  // itself.
  bad.WriteBytes(std::vector<uint8_t>(40, 0));
  platform::BinaryReader badReader(bad.Data());
  try {
    TView3DCore::LoadList(badReader, copy, nullptr, nullptr);
    ADD_FAILURE();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Detect unknown class >> 108 << in TView3D.LoadList routine!");
  }
  // The failed load leaves the list with the single element it had.
  EXPECT_EQ(copy.GetCount(), 1);

  View->SetZoomFactor(2.5f);
  View->SetPan(7, -9);
  View->SetAxis(true);
  View->SetBackgroundColor(clTeal);
  platform::BinaryWriter sw;
  View->SystemStore(sw);
  TestViewHost host;
  // The second view starts from its own defaults, so matching values must have come from the
  // stream. Reaching its end shows that loading consumes exactly what storing wrote.
  TView3DCore other(host, 840, 640);
  platform::BinaryReader sr(sw.Data());
  other.SystemLoad(sr);
  EXPECT_TRUE(sr.AtEnd());
  EXPECT_FLOAT_EQ(other.ZoomFactor(), 2.5f);
  EXPECT_EQ(other.XPan(), 7);
  EXPECT_EQ(other.YPan(), -9);
  EXPECT_TRUE(other.Axis());
  EXPECT_FALSE(other.Grid());
  EXPECT_EQ(other.GetBackgroundColor(), clTeal);
  // The rebuilt system lists draw with the loaded layers.
  other.Invalidate();
  EXPECT_NO_THROW(other.Paint());
}

}  // namespace
}  // namespace nelvo::view
