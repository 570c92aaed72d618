/*
 * Drives a 3D view through its mode switches, key handlers and mouse events, then checks the mode
 * bits, zoom, pan, selection and what the host recorded as cursors and canvas calls. Tests that
 * hit elements add them to Path, set a view and paint first, since pixel positions are read back
 * from the elements. A gesture is a press, some moves and a release, and the release brings the
 * mode word back to 0x10. Canvas records pile up, so tests clear them right before the action they
 * measure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/view/View3DTestSupport.h"
#include "view/ViewHistory.h"

namespace nelvo::view {
namespace {

using test::CanvasOp;

class View3DInteractionTest : public ViewFixture {
protected:
  // Top view, the line fitted.
  TGBExG01* FittedLine() {
    // Path keeps ownership and the caller gets a plain pointer, valid until the element is deleted
    // from Path. The paint comes last because callers read xid and yjd from the line straight
    // away.
    TGBExG01* line = AddG01(0, 0, 0, 200, 50, 0);
    View->ViewTop();
    View->Paint();
    return line;
  }
  // Press and release share one point with no move between them, which makes this a click and not
  // a frame drag. The shift state goes to both events.
  void Click(const TPoint& p, int shift = 0) {
    View->MouseDown(mbLeft, shift, p.x, p.y);
    View->MouseUp(mbLeft, shift, p.x, p.y);
  }
};

// Each row starts from a given mode word and names the word expected after the switch. The bit
// 0x80 survives a switch while the mode bit is replaced: 0x90 becomes 0x82 for zoom, and 0x82
// becomes 0x180 for information.
TEST_F(View3DInteractionTest, ModeSwitchesSetAndClearTheirBits) {
  struct Case {
    uint16_t before;
    void (TView3DCore::*enable)();
    uint16_t after;
    int cursor;
  };
  const Case cases[] = {
      {0, &TView3DCore::PanEnable, 0x01, -21},
      {0x90, &TView3DCore::ZoomEnable, 0x82, -6},
      {0x82, &TView3DCore::InfoEnable, 0x180, -20},
      {0x180, &TView3DCore::SelectEnable, 0x90, -2},
      {0x10, &TView3DCore::RotateEnable, 0x04, -22},
      {0x04, &TView3DCore::ZoomWindowEnable, 0x08, -12},
  };
  for (const Case& c : cases) {
    View->SetFncState(c.before);
    (View.get()->*c.enable)();
    EXPECT_EQ(View->FncState(), c.after) << std::hex << c.before;
    EXPECT_EQ(Host.ScreenCursor, c.cursor);
  }
  // Marking is laid over the current mode instead of replacing it: 0x10 gains 0x80 and loses it
  // again. It changes the control's cursor, not the screen cursor the other modes use.
  View->SetFncState(0x10);
  View->MarkEnable();
  EXPECT_EQ(View->FncState(), 0x90);
  EXPECT_EQ(Host.ControlCursor, crArrow);
  View->MarkDisable();
  EXPECT_EQ(View->FncState(), 0x10);
  EXPECT_EQ(Host.ControlCursor, crCross);
}

TEST_F(View3DInteractionTest, KeysOfTheMainWindow) {
  View->ShortCutPan = 81;
  View->ShortCutZoomWindow = 87;
  View->ShortCutZoom = 69;
  View->ShortCutRotate = 82;
  // OnKeyDown takes the key by reference and sets it to 0 when it has used it. These four keys
  // have no action here, so their values must come back unchanged.
  for (uint16_t key : {uint16_t{113}, uint16_t{114}, uint16_t{115}, uint16_t{116}}) {
    uint16_t k = key;
    View->OnKeyDown(k, 0);
    EXPECT_EQ(k, key);
  }
  // The axis flag is compared with its earlier value, while ruler and grid are expected on after
  // one press and so must start off.
  const bool axis = View->Axis();
  const int repaints = Host.Repaints;
  for (uint16_t key : {uint16_t{120}, uint16_t{121}, uint16_t{122}}) {
    uint16_t k = key;
    View->OnKeyDown(k, 0);
    EXPECT_EQ(k, 0) << key;
  }
  EXPECT_NE(View->Axis(), axis);
  EXPECT_TRUE(View->Ruler());
  EXPECT_TRUE(View->Grid());
  EXPECT_EQ(Host.Repaints, repaints);  // toggles show at the next repaint
  uint16_t f6 = 117;
  View->OnKeyDown(f6, 0);
  EXPECT_EQ(f6, 0);

  uint16_t q = 81;
  View->OnKeyDown(q, 0);
  EXPECT_EQ(q, 0);
  EXPECT_TRUE(View->GetPan());
  // Releasing a key other than the one that started panning still ends the mode, and OnKeyUp
  // leaves the key value alone.
  uint16_t shift = vkShift;
  View->OnKeyUp(shift, 0);
  EXPECT_EQ(shift, vkShift);
  EXPECT_EQ(View->FncState(), 0x10);
  EXPECT_EQ(Host.ScreenCursor, crArrow);

  // The delete key is off by default and a consumed key matches nothing.
  int deletes = 0;
  View->OnDeleteProcess = [&] { ++deletes; };
  // Rotation consumes 82 and sets it to 0. That 0 must not then be taken for the delete shortcut
  // while it is switched off.
  uint16_t r = 82;
  View->OnKeyDown(r, 0);
  EXPECT_EQ(deletes, 0);
  View->ShortCutDeleteProcess = 46;
  uint16_t del = 46;
  View->OnKeyDown(del, 0);
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(del, 0);
}

// Disabling saves the shortcuts and zeroes them, and enabling writes the saved values back. With
// nothing saved yet, enabling writes zeros over the defaults. After a disable, 81 goes to 0 and
// returns as 81.
TEST_F(View3DInteractionTest, EnableShortCutsBeforeAnyDisableTurnsTheKeysOff) {
  View->EnableShortCuts();
  for (uint16_t k :
       {View->ShortCutPan, View->ShortCutZoom, View->ShortCutRotate, View->ShortCutZoomWindow,
        View->ShortCutZoomAll, View->ShortCutCoord, View->ShortCutRuler, View->ShortCutGrid})
    EXPECT_EQ(k, 0);
  View->ShortCutPan = 81;
  View->DisableShortCuts();
  EXPECT_EQ(View->ShortCutPan, 0);
  View->EnableShortCuts();
  EXPECT_EQ(View->ShortCutPan, 81);
}

TEST_F(View3DInteractionTest, TheMiddleButtonTurnsTheCameraInAnyMode) {
  TProjection3D& p = View->Projection3D();
  // One height near the top and one further down show that the turning direction does not depend
  // on where the drag starts.
  for (int y : {100, 500}) {
    for (void (TView3DCore::*mode)() : {&TView3DCore::PanEnable, &TView3DCore::SelectEnable}) {
      (View.get()->*mode)();
      // The angle is read anew in each pass because the turns add up. Ten pixels to the left lower
      // it by 2, so one pixel is worth 0.2.
      const double alpha = p.SpinAlpha();
      View->MouseDown(mbMiddle, ssMiddle, 400, y);
      View->MouseMove(ssMiddle, 390, y);
      EXPECT_NEAR(p.SpinAlpha(), alpha - 2, 1e-9) << y;
      View->MouseUp(mbMiddle, 0, 390, y);
    }
  }
  // Starting from a flat XY view shows that turning also switches the projection type to pISO.
  // Here ten pixels upwards raise the other angle by 2.
  p.SetView(TTransformType::pOrthoXY, 0, 90);
  const double betha = p.SpinBetha();
  View->MouseDown(mbMiddle, ssMiddle, 400, 300);
  View->MouseMove(ssMiddle, 400, 290);
  EXPECT_NEAR(p.SpinBetha(), betha + 2, 1e-9);
  EXPECT_EQ(p.TransformType(), TTransformType::pISO);
}

TEST_F(View3DInteractionTest, APanDragMovesTheDrawingWithTheCursor) {
  TGBExG01* line = FittedLine();
  const TPoint before = line->P1().Id();
  View->PanEnable();
  View->MouseDown(mbLeft, 0, 100, 100);
  // Two moves are needed to catch a pan that adds the whole distance from the press each time:
  // that would give 15 + 30 = 45 across instead of 30.
  View->MouseMove(ssLeft, 115, 110);
  View->MouseMove(ssLeft, 130, 120);
  // The positions are checked before the release and without a paint, so the moves themselves must
  // update the projected points.
  EXPECT_EQ(line->P1().xid(), before.x + 30);
  EXPECT_EQ(line->P1().yjd(), before.y + 20);
  View->MouseUp(mbLeft, 0, 130, 120);
  EXPECT_EQ(View->FncState(), 0x10);
  EXPECT_EQ(Host.ScreenCursor, 0);
}

TEST_F(View3DInteractionTest, ZoomDragsGrowByTwoPercentPerMoveWithinLimits) {
  View->ZoomEnable();
  View->MouseDown(mbLeft, 0, 100, 100);
  for (int i = 1; i <= 10; ++i)
    View->MouseMove(ssLeft, 100 + i, 100);
  EXPECT_NEAR(View->ZoomFactor(), std::pow(1.02, 10), 1e-4);
  // The cursor stays at 200 and the zoom still grows, so the direction does not come from the
  // distance since the last move. About 340 steps reach the upper limit of 1000; the rest must
  // leave it there.
  for (int i = 0; i < 1000; ++i)
    View->MouseMove(ssLeft, 200, 100);
  EXPECT_FLOAT_EQ(View->ZoomFactor(), 1000);
  // Position 50 lies left of the press at 100, which shrinks the drawing. From 1000 down to 0.01
  // takes roughly 580 steps, well within the 2000 sent.
  for (int i = 0; i < 2000; ++i)
    View->MouseMove(ssLeft, 50, 100);
  EXPECT_FLOAT_EQ(View->ZoomFactor(), 0.01f);
  View->MouseUp(mbLeft, 0, 50, 100);
  EXPECT_EQ(View->FncState(), 0x10);
}

TEST_F(View3DInteractionTest, AZoomWindowFillsTheControl) {
  AddG01(0, 0, 0, 10, 10, 0);
  // The same frame is dragged from both corners, and the result must not depend on the direction.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    View->SetZoomFactor(1);
    View->SetPan(-100, -600);
    View->Changed();
    View->Pan();
    View->Zoom();
    View->ZoomWindowEnable();
    const TPoint a = reversed ? TPoint{300, 250} : TPoint{100, 100};
    const TPoint b = reversed ? TPoint{100, 100} : TPoint{300, 250};
    // The world point under the frame's top-left corner.
    const int32_t izx = 100 + View->XPan();
    // With pans of -100 and -600 the corner is at 0 and -500. The 200 by 150 frame grows by 4, as
    // for an 800 by 600 area, so the new pans must be near 0 and -2000. The tolerance of 2 allows
    // for rounding.
    const int32_t izy = 100 + View->YPan();
    View->MouseDown(mbLeft, 0, a.x, a.y);
    View->MouseMove(ssLeft, b.x, b.y);
    View->MouseUp(mbLeft, 0, b.x, b.y);
    EXPECT_FLOAT_EQ(View->ZoomFactor(), 4.0f);
    EXPECT_NEAR(izx * 4 - View->XPan(), 0, 2);
    EXPECT_NEAR(izy * 4 - View->YPan(), 0, 2);
  }
  const float zoom = View->ZoomFactor();
  const int32_t pan = View->XPan();
  View->ZoomArray(50, 50, 50, 50);  // a click
  EXPECT_FLOAT_EQ(View->ZoomFactor(), zoom);
  // SetZoomFactor takes values far above the drag limit of 1000. A frame one pixel wide and
  // without height must leave even such a factor unchanged.
  View->SetZoomFactor(600000);
  View->ZoomArray(0, 0, 1, 0);
  EXPECT_FLOAT_EQ(View->ZoomFactor(), 600000);
  View->SetZoomFactor(zoom);
  EXPECT_EQ(View->XPan(), pan);
}

TEST_F(View3DInteractionTest, EveryReleaseEndsEveryMode) {
  for (void (TView3DCore::*mode)() :
       {&TView3DCore::PanEnable, &TView3DCore::ZoomEnable, &TView3DCore::RotateEnable,
        &TView3DCore::InfoEnable, &TView3DCore::ZoomWindowEnable, &TView3DCore::MarkEnable}) {
    (View.get()->*mode)();
    // The right button is used on purpose: the release ends a mode whichever button started it.
    // For marking, this also clears the extra 0x80.
    View->MouseUp(mbRight, 0, 10, 10);
    EXPECT_EQ(View->FncState(), 0x10);
    EXPECT_EQ(Host.ScreenCursor, 0);
  }
  // The right button neither selects nor draws a frame.
  FittedLine();
  Host.Canvas.clear();
  View->MouseDown(mbRight, 0, 420, 320);
  View->MouseUp(mbRight, 0, 420, 320);
  EXPECT_EQ(Host.Canvas.DrawCount(), 0u);
  EXPECT_EQ(Path.Get(0)->State() & sfSelected, 0);
}

TEST_F(View3DInteractionTest, AClickSelectsAndRaisesBothEventsOnce) {
  TGBExG01* line = FittedLine();
  TGBExG01* other = AddG01(0, 0, 0, 0, 50, 0);
  View->Paint();
  // The handlers write "?" for any element but the line, so the comparison below also proves that
  // selecting the other element directly raises no event.
  std::vector<std::string> events;
  View->OnChangeSelectionCAD = [&](TGraphBase* e) { events.push_back(e == line ? "CAD" : "?"); };
  View->OnChangeSelectionCAM = [&](TGraphBase* e) { events.push_back(e == line ? "CAM" : "?"); };
  other->Select();
  View->SelectEnable();
  Click(Middle(*line), ssShift);
  EXPECT_EQ(events, (std::vector<std::string>{"CAD", "CAM"}));
  EXPECT_TRUE(line->State() & sfSelected);
  EXPECT_TRUE(other->State() & sfSelected);
  // Without Shift the others are cleared first; a click toggles.
  Click(Middle(*line));
  // The line was already selected before this click. It ends selected because the clearing drops
  // it too and the toggle then sets it; a toggle alone would have switched it off.
  EXPECT_TRUE(line->State() & sfSelected);
  EXPECT_FALSE(other->State() & sfSelected);
}

TEST_F(View3DInteractionTest, ADragSelectsInsideItsFrameAndErasesTheFrame) {
  TGBExG01* outside = AddG01(0, 0, 0, 200, 50, 0);
  View->ViewTop();
  TGBExG01* inside = AddG01(50, 40, 0, 60, 45, 0);
  View->Paint();
  // These checks pin the layout the test depends on: the short line lies within 50 to 350 across
  // and 50 to 300 down, and the long one starts below the frame. Screen y grows downwards, so P2
  // with the larger world y has the smaller yjd.
  ASSERT_GT(inside->P1().xid(), 50);
  ASSERT_LT(inside->P2().xid(), 350);
  ASSERT_GT(inside->P2().yjd(), 50);
  ASSERT_LT(inside->P1().yjd(), 300);
  ASSERT_GT(outside->P1().yjd(), 300);
  int events = 0;
  View->OnChangeSelectionCAD = [&](TGraphBase*) { ++events; };
  View->SelectEnable();
  Host.Canvas.clear();
  View->MouseDown(mbLeft, 0, 50, 50);
  View->MouseMove(ssLeft, 200, 150);
  View->MouseMove(ssLeft, 350, 300);
  View->MouseUp(mbLeft, 0, 350, 300);
  EXPECT_TRUE(inside->State() & sfSelected);
  EXPECT_FALSE(outside->State() & sfSelected);
  EXPECT_EQ(events, 1);
  // Every XOR frame drawn is drawn again: nothing stays on the screen.
  std::vector<std::vector<int>> frames;
  // Drawing the same XOR line twice restores the pixels. The end points of the frame lines are
  // collected so that equal lines can be counted.
  for (const auto& call : Host.Canvas.Lines()) {
    if (call.pen.Mode != TPenMode::pmXor)
      continue;
    frames.push_back({call.points[0].x, call.points[0].y, call.points[1].x, call.points[1].y});
    EXPECT_EQ(call.pen.Color, clWhite);
  }
  ASSERT_FALSE(frames.empty());
  std::sort(frames.begin(), frames.end());
  for (size_t i = 0; i < frames.size();) {
    // Sorting puts equal lines side by side, so j is the end of the run starting at i and j - i is
    // how often that line was drawn. An odd count would leave it visible.
    const size_t j = std::upper_bound(frames.begin(), frames.end(), frames[i]) - frames.begin();
    EXPECT_EQ((j - i) % 2, 0u);
    i = j;
  }
  // The top edge of the final frame must be among the lines, or a view that drew just the first
  // frame would pass too.
  EXPECT_NE(std::find(frames.begin(), frames.end(), std::vector<int>{50, 50, 350, 50}),
            frames.end());
}

TEST_F(View3DInteractionTest, InformationTextOnTheElementUnderTheCursor) {
  TGBExG01* line = AddG01(0, 0, 0, 10, 0, 0);
  TGBExG01* other = AddG01(0, 0, 0, 0, 10, 0);
  View->ViewTop();
  View->Paint();
  View->InfoEnable();
  Host.Canvas.clear();
  const TPoint at = Middle(*line);
  View->MouseMove(0, at.x, at.y);
  std::vector<test::CanvasCall> info;
  // Other text may share the canvas, so the solid information background picks out the three lines
  // of interest.
  for (const auto& t : Host.Canvas.Texts())
    if (t.brush.Color == clInfoBk && t.brush.Style == TBrushStyle::bsSolid)
      info.push_back(t);
  ASSERT_EQ(info.size(), 3u);
  EXPECT_EQ(info[0].text, "Element 0 of Path");
  EXPECT_EQ(info[1].text, "Layer: Layer0");
  EXPECT_EQ(info[2].text, "G01: P1    0.000    0.000    0.000  P2   10.000    0.000    0.000");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(info[i].points[0].x, at.x);
    EXPECT_EQ(info[i].points[0].y, at.y + 16 * i);
    EXPECT_EQ(info[i].font.Color, clBlack);
  }
  EXPECT_FALSE(line->State() & sfSelected);
  EXPECT_EQ(View->InfoObj(), line);
  // Staying keeps it; another element shows its own; empty space clears.
  Host.Canvas.clear();
  View->MouseMove(0, at.x + 1, at.y);
  EXPECT_EQ(Host.Canvas.DrawCount(), 0u);
  const TPoint there = Middle(*other);
  View->MouseMove(0, there.x, there.y);
  EXPECT_EQ(View->InfoObj(), other);
  View->MouseMove(0, 800, 20);
  EXPECT_EQ(View->InfoObj(), nullptr);
}

TEST_F(View3DInteractionTest, MarkingAnEndPointRemembersItAndForgetsItWhenLeft) {
  TGBExG01* line = FittedLine();
  // The flag makes P2 eligible for marking. The cursor then comes within two pixels, close enough
  // to catch it, and the marked point holds the world x of 200 rather than the cursor position.
  line->SetState(sfMarkedP2Enable, true);
  TGraphBase* marked = nullptr;
  View->OnMarkObj = [&](TGraphBase* e) { marked = e; };
  View->MarkEnable();
  View->MouseMove(0, line->P2().xid() + 2, line->P2().yjd());
  EXPECT_EQ(View->MarkObj(), line);
  EXPECT_FLOAT_EQ(View->CurrentMarked().x(), 200);
  View->MouseDown(mbLeft, 0, line->P2().xid(), line->P2().yjd());
  EXPECT_EQ(marked, line);
  View->MarkEnable();
  View->MouseMove(0, 400, 600);
  EXPECT_EQ(View->MarkObj(), nullptr);
  EXPECT_FALSE(line->State() & sfMarkedP2);

  // A marked element its owner frees is forgotten, never handed out.
  View->MarkEnable();
  View->MouseMove(0, line->P2().xid(), line->P2().yjd());
  ASSERT_EQ(View->MarkObj(), line);
  // DeleteIndex hands over ownership and reset frees the element at once. From here on the
  // variable line dangles and must not be read.
  Path.DeleteIndex(0).reset();
  marked = nullptr;
  View->MouseDown(mbLeft, 0, 10, 10);
  EXPECT_EQ(marked, nullptr);
  View->MarkEnable();
  View->MouseMove(0, 10, 10);
  EXPECT_EQ(View->MarkObj(), nullptr);
}

TEST_F(View3DInteractionTest, HistoryBackAndForward) {
  TViewList history;
  history.Add({1.0, 1, 1, 10, 20});
  history.Add({2.0, 2, 2, 30, 40});
  history.Add({3.0, 3, 3, 50, 60});
  // The current index is set before the list is attached, because attaching applies that entry at
  // once. The fields of an entry run from zoom through the two pans to the two angles.
  history.CurrentView = 2;
  View->SetViewList(&history);
  EXPECT_FLOAT_EQ(View->ZoomFactor(), 3);
  View->ViewBack();
  EXPECT_EQ(history.CurrentView, 1);
  EXPECT_FLOAT_EQ(View->ZoomFactor(), 2);
  EXPECT_EQ(View->XPan(), 2);
  EXPECT_DOUBLE_EQ(View->Projection3D().SpinAlpha(), 30);
  EXPECT_DOUBLE_EQ(View->Projection3D().SpinBetha(), 40);
  View->ViewForward();
  EXPECT_FLOAT_EQ(View->ZoomFactor(), 3);
  View->ViewForward();
  EXPECT_EQ(history.CurrentView, 2);
  EXPECT_FLOAT_EQ(View->ZoomFactor(), 3);
  View->ViewListAdd();
  View->ViewListAdd();
  EXPECT_EQ(history.Count(), 3);  // the view equals the last entry
  // A changed zoom makes the view differ from the last entry, so the first call adds a fourth and
  // the second finds it equal.
  View->SetZoomFactor(5);
  View->ViewListAdd();
  View->ViewListAdd();
  EXPECT_EQ(history.Count(), 4);
  // Detaching leaves the view as it is and makes ViewBack do nothing. It also drops the pointer
  // before the local history goes out of scope.
  View->SetViewList(nullptr);
  View->ViewBack();
  EXPECT_FLOAT_EQ(View->ZoomFactor(), 5);
}

TEST_F(View3DInteractionTest, GetSelectHandsOverCopies) {
  TGBExG01* line = AddG01(0, 0, 0, 1, 0, 0);
  line->Select();
  AddG01(0, 0, 0, 2, 0, 0);
  // Raising the flag on a connected list makes the view fill it with copies of the selected
  // elements and lower the flag again. Path keeps both originals.
  TView3DList receiver;
  View->AddList(&receiver);
  receiver.SetGetSelect(true);
  ASSERT_EQ(receiver.GetCount(), 1);
  EXPECT_NE(receiver.Get(0), line);
  EXPECT_FLOAT_EQ(receiver.Get(0)->P2().x(), 1);
  EXPECT_FALSE(receiver.GetSelect());
  EXPECT_EQ(Path.GetCount(), 2);
}

TEST_F(View3DInteractionTest, ANewSystemLayerListIsOwnedAndDrawnFrom) {
  auto layers = std::make_unique<TLayerList>();
  layers->Add(
      std::make_unique<TLayer>(0, "Background", clMaroon, TPenStyle::psSolid, 1, true, false));
  layers->Add(std::make_unique<TLayer>(1, "CoordX", clAqua, TPenStyle::psSolid, 1, true, false));
  // Ownership moves to the view here, so layers is null afterwards. The background colour follows
  // at once, while the axis colour shows with the next paint.
  View->SetLayerListSystem(std::move(layers));
  EXPECT_EQ(View->GetBackgroundColor(), clMaroon);
  View->SetAxis(true);
  Host.Canvas.clear();
  View->Paint();
  EXPECT_FALSE(LinesIn(clAqua).empty());
}

}  // namespace
}  // namespace nelvo::view
