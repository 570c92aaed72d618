/*
 * Lines and points are drawn on a recording canvas, and the tests compare the recorded calls with
 * exact pixels, pens and brushes. Each element first goes through Show, which projects, zooms and
 * pans it; Draw and the hit tests then use those screen points. The layer supplies pen, selection
 * colour and visibility, while state flags add arrow heads, end markers, a fixed length or a view
 * in which the line is left out. The pan is subtracted from screen coordinates, so a pan of -7
 * moves the start to 7.
 */
#include "view/GBLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/RecordingCanvas.h"
#include "tests/view/ElementTestSupport.h"
#include "view/Canvas.h"
#include "view/GBPoint.h"
#include "view/Layer.h"

namespace nelvo::view {
namespace {

using test::CanvasOp;
using test::RecordingCanvas;

// The dash style and the width of 2 stand out from a plain pen, so a test notices when a line does
// not take its layer's pen.
TLayer MakeLayer(TColor color = clLime) {
  return TLayer(1, "L", color, TPenStyle::psDash, 2, true, false);
}

// Length in pixels between the first two recorded points; the call must have at least two.
double LengthOf(const test::CanvasCall& line) {
  return std::hypot(line.points[1].x - line.points[0].x, line.points[1].y - line.points[0].y);
}

TEST(GBLineTest, ALineIsDrawnWithTheLayersPen) {
  const TProjection projection;
  TLayer layer = MakeLayer();
  layer.Pen().Mode = TPenMode::pmXor;
  TGBLine line(10, 20, 0, 40, 60, 0, &projection, &layer);
  EXPECT_EQ(line.ObjectID(), 3);
  Show(line);
  RecordingCanvas canvas;
  line.Draw(canvas);
  const auto lines = canvas.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0].x, 10);
  EXPECT_EQ(lines[0].points[0].y, 20);
  EXPECT_EQ(lines[0].points[1].x, 40);
  EXPECT_EQ(lines[0].points[1].y, 60);
  EXPECT_EQ(lines[0].pen, layer.Pen());

  // Selected, it takes the selection colour, with the pen's style and width.
  layer.SetSelColor(clFuchsia);
  // Selecting needs no new Show, since it changes the colour and not the projected points.
  line.Select();
  canvas.clear();
  line.Draw(canvas);
  EXPECT_EQ(canvas.Lines()[0].pen.Color, clFuchsia);
  EXPECT_EQ(canvas.Lines()[0].pen.Width, 2);
}

// The line runs 300 across and 400 up, 500 in all, so its direction is (0.6, 0.8). With sfConst
// set, the 100 counts in pixels along that direction from the projected start, which is why the
// same end point is expected at each zoom.
TEST(GBLineTest, AConstantLengthLineKeepsItsScreenLengthAtAnyZoom) {
  const TProjection projection;
  TLayer layer = MakeLayer();
  for (const float zoom : {0.3f, 1.0f, 5.0f}) {
    TGBLine axis(0, 0, 0, 300, 400, 0, &projection, &layer);
    axis.SetState(sfConst, true);
    axis.SetLength(100);
    Show(axis, zoom, -7, 3);
    RecordingCanvas canvas;
    axis.Draw(canvas);
    const auto lines = canvas.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(LengthOf(lines[0]), 100, 1) << zoom;
    EXPECT_EQ(lines[0].points[0].x, 7);
    EXPECT_EQ(lines[0].points[1].x, 67);  // 7 + 100 * 0.6
    EXPECT_EQ(lines[0].points[1].y, 77);  // -3 + 100 * 0.8
  }
}

// The head is a closed triangle whose first point, the line's end, is repeated as the last. Its
// base lies 10 pixels back and reaches 3 pixels to either side. The brush is cleared afterwards,
// or shapes drawn later would be filled as well.
TEST(GBLineTest, TheArrowHeadIsFilledInThePenColourAndTheBrushClearedAfter) {
  const TProjection projection;
  TLayer layer = MakeLayer(clYellow);
  TGBLine line(0, 0, 0, 100, 0, 0, &projection, &layer);
  line.SetState(sfArrow, true);
  Show(line);
  RecordingCanvas canvas;
  line.Draw(canvas);
  const auto heads = canvas.Polygons();
  ASSERT_EQ(heads.size(), 1u);
  const std::vector<TPoint> expected = {{100, 0}, {90, -3}, {90, 3}, {100, 0}};
  ASSERT_EQ(heads[0].points.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(heads[0].points[i].x, expected[i].x) << i;
    EXPECT_EQ(heads[0].points[i].y, expected[i].y) << i;
  }
  EXPECT_EQ(heads[0].brush, (TBrush{clYellow, TBrushStyle::bsSolid}));
  EXPECT_EQ(canvas.brush().Style, TBrushStyle::bsClear);

  // A head is never longer than its segment; a segment of 3 pixels has none.
  TGBLine shortLine(0, 0, 0, 5, 0, 0, &projection, &layer);
  shortLine.SetState(sfArrow, true);
  Show(shortLine);
  canvas.clear();
  shortLine.Draw(canvas);
  ASSERT_EQ(canvas.Polygons().size(), 1u);
  // The head's 10 pixels are cut to the line's 5, so its base falls on the start at x = 0.
  EXPECT_EQ(canvas.Polygons()[0].points[1].x, 0);
  TGBLine tiny(0, 0, 0, 3, 0, 0, &projection, &layer);
  tiny.SetState(sfArrow, true);
  Show(tiny);
  canvas.clear();
  tiny.Draw(canvas);
  EXPECT_TRUE(canvas.Polygons().empty());
}

TEST(GBLineTest, HiddenLayersAndFlaggedViewsLeaveLinesOut) {
  TProjection projection;
  TLayer hidden = MakeLayer();
  hidden.SetVisible(false);
  TGBLine line(0, 0, 0, 10, 10, 0, &projection, &hidden);
  // Marker, arrow and text are all switched on, so the count of zero shows that a hidden layer
  // suppresses these extras along with the line.
  line.SetState(sfMarkedP1 | sfArrow, true);
  line.SetTextM("m");
  Show(line);
  RecordingCanvas canvas;
  line.Draw(canvas);
  EXPECT_EQ(canvas.DrawCount(), 0u);

  TLayer layer = MakeLayer();
  TGBLine top(0, 0, 0, 10, 10, 0, &projection, &layer);
  top.SetState(sfOrthoXY, true);
  Show(top);
  top.Draw(canvas);
  EXPECT_EQ(canvas.DrawCount(), 0u);
  // The line holds a pointer to the projection and checks the view while drawing, so the switch
  // takes effect without another Show.
  projection.SetTransformType(TTransformType::pOrthoXZ);
  top.Draw(canvas);
  EXPECT_EQ(canvas.Lines().size(), 1u);
}

TEST(GBLineTest, APointDrawsItsPixelUnlessItsLayerIsHidden) {
  const TProjection projection;
  TLayer layer = MakeLayer(clRed);
  layer.SetSelColor(clBlue);
  TGBPoint point(5, 6, 0, &projection, &layer);
  EXPECT_EQ(point.ObjectID(), 2);
  point.SetState(sfMarkedP1, true);
  Show(point);
  RecordingCanvas canvas;
  point.Draw(canvas);
  ASSERT_EQ(canvas.Pixels().size(), 1u);
  EXPECT_EQ(canvas.Pixels()[0].color, clRed);
  point.Select();
  canvas.clear();
  point.Draw(canvas);
  EXPECT_EQ(canvas.Pixels()[0].color, clBlue);

  layer.SetVisible(false);
  canvas.clear();
  point.Draw(canvas);
  EXPECT_TRUE(canvas.Pixels().empty());
  // The hidden layer suppresses the pixel but not the end marker, which is still drawn as a
  // circle. A line on a hidden layer behaves differently and draws nothing.
  EXPECT_EQ(canvas.Circles().size(), 1u);
}

TEST(GBLineTest, HitTestsFollowTheLineWithinItsBox) {
  const TProjection projection;
  struct Case {
    TPoint a, b, click;
    bool hit;
  };
  const std::vector<Case> cases = {
      {{0, 0}, {100, 50}, {50, 28}, true},    // 3 px beside the middle
      {{0, 0}, {100, 50}, {103, 51}, false},  // 3 px past the end
      {{0, 0}, {100, 50}, {50, 45}, false},
      {{20, 0}, {20, 100}, {29, 50}, true},  // vertical: within the snap
      {{20, 0}, {20, 100}, {30, 50}, false},
      {{20, 0}, {20, 100}, {21, 101}, false},
      {{0, 40}, {100, 40}, {100, 49}, true},  // horizontal
      {{0, 40}, {100, 40}, {101, 40}, false},
  };
  for (const Case& c : cases) {
    // The null layer shows that hit testing does without one; it needs the projection and a prior
    // Show.
    TGBLine line(c.a.x, c.a.y, 0, c.b.x, c.b.y, 0, &projection, nullptr);
    Show(line);
    EXPECT_EQ(line.SelectXY(c.click.x, c.click.y), c.hit) << c.click.x << "," << c.click.y;
    EXPECT_EQ((line.State() & sfSelected) != 0, c.hit);
  }
}

// The length belongs to TGBLine and not to the base element, so the clone has to be made by the
// line's own class to carry it over.
TEST(GBLineTest, ACopyKeepsTheConstantLength) {
  TGBLine line(0, 0, 0, 1, 1, 1, nullptr, nullptr);
  line.SetLength(100);
  const auto copy = line.clone();
  EXPECT_EQ(copy->ObjectID(), 3);
  EXPECT_EQ(dynamic_cast<TGBLine&>(*copy).Length(), 100);
}

}  // namespace
}  // namespace nelvo::view
