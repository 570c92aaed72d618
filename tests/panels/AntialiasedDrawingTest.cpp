/*
 * Pins down exact pixel values of antialiased discs, rings and lines on small in-memory images.
 * The shape tests call free functions, while the line tests share a fixture whose TEZLine carries
 * its pen settings and StartDistance from one call to the next, so a change affects later drawing
 * in the same test. With AntiAlias off the drawing goes to an EZCanvas, here one that writes its
 * calls down as text for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/controls/AntialiasedShapes.h"
#include "panels/controls/EZLine.h"
#include "view/SystemColors.h"

namespace nelvo::panels {
namespace {

uint8_t Red(const TPixelImage& image, int x, int y) {
  return image.At(x, y).R;
}

TEST(AntialiasedShapesTest, DiscBlendsOverItsFeather) {
  TPixelImage image(40, 40);
  DrawAntialiasedDisk(image, 20, 20, 5, 1.4, view::clWhite);
  EXPECT_EQ(Red(image, 24, 20), 255);
  // Distance 5 equals the radius and sits in the middle of the feather, hence half of 255 rounded
  // to 128. One pixel nearer the centre is full and one further out is empty.
  EXPECT_EQ(Red(image, 25, 20), 128);
  EXPECT_EQ(Red(image, 26, 20), 0);
  EXPECT_EQ(image.Pixel(20, 15), image.Pixel(25, 20));
}

TEST(AntialiasedShapesTest, MixedColorRoundsEachChannel) {
  EXPECT_EQ(GetMixedColor(view::clBlack, view::clWhite, 128), view::RGB(128, 128, 128));
  EXPECT_EQ(GetMixedColor(view::RGB(10, 0, 200), view::RGB(20, 255, 0), 0), view::RGB(10, 0, 200));
  EXPECT_EQ(GetMixedColor(view::RGB(10, 0, 200), view::RGB(20, 255, 0), 255),
            view::RGB(20, 255, 0));
}

TEST(AntialiasedShapesTest, GradientTableRunsBetweenTheArcAndItsOpposite) {
  // Both ends of the arc are 0 and their opposites 1: 120 + 180 = 300, and 210 + 180 = 390, which
  // wraps to 30. Halfway between 210 and 300 lies 255, hence 0.5.
  const auto table = GradientTable(120, 210);
  ASSERT_TRUE(table);
  EXPECT_EQ((*table)[120], 0);
  EXPECT_EQ((*table)[210], 0);
  EXPECT_EQ((*table)[300], 1);
  EXPECT_EQ((*table)[30], 1);
  EXPECT_EQ((*table)[255], 0.5);
  EXPECT_EQ((*table)[75], 0.5);
  // Arcs of 20 and of exactly 180 degrees yield no table, so a caller must test the result before
  // using it.
  EXPECT_FALSE(GradientTable(180, 200));
  EXPECT_FALSE(GradientTable(10, 190));
  // Equal angles mean a full turn, running from 0 at 90 degrees to 1 at 89, the last degree before
  // it closes.
  const auto turn = GradientTable(90, 90);
  ASSERT_TRUE(turn);
  EXPECT_EQ((*turn)[90], 0);
  EXPECT_EQ((*turn)[89], 1);
}

TEST(AntialiasedShapesTest, CalcAngleGivesWholeDegreesCounterClockwise) {
  const std::pair<std::pair<int, int>, int> cases[] = {
      {{20, 10}, 90},  {{20, 20}, 270}, {{10, 20}, 180}, {{30, 30}, 315},
      {{1000, 21}, 0}, {{30, 20}, 0},   {{10, 10}, 135}, {{20, 30}, 270},
  };
  // Image rows grow downwards, so a point above the centre gives 90. The centre itself gives 270,
  // and (1000, 21), a small fraction of a degree below the axis, gives 0 and not 360.
  for (const auto& [point, angle] : cases)
    EXPECT_EQ(Calc_Angle(20, 20, point.first, point.second), angle)
        << point.first << "," << point.second;
}

TEST(AntialiasedShapesTest, RingsWithoutABlendDrawHardEdges) {
  TPixelImage image(40, 40);
  DrawGradientCircle(image, 20, 20, 10, 2, 0, view::clWhite, view::clWhite, 0, 0);
  EXPECT_EQ(Red(image, 30, 20), 255);
  EXPECT_EQ(Red(image, 32, 20), 0);
  EXPECT_EQ(Red(image, 20, 20), 0);
  TPixelImage thin(40, 40);
  DrawGradientCircle(thin, 20, 20, 10, 0, 1, view::clWhite, view::clRed, 10, 50);
  DrawAntialiasedCircle(thin, 20, 20, 10, 0, 0, view::clWhite);
  EXPECT_EQ(thin, TPixelImage(40, 40));
}

TEST(AntialiasedShapesTest, StateRingPixelTakesTheRingColour) {
  TPixelImage image(40, 40, view::clWhite);
  DrawAntialiasedCircle(image, 20, 20, 19, 1, 1, view::RGB(0x3F, 0x3F, 0x3F));
  EXPECT_EQ(image.Pixel(39, 20), view::RGB(0x3F, 0x3F, 0x3F));
}

TPixelImage Drawn(TEZLine& line, int x1, int y1, int x2, int y2) {
  TPixelImage image(40, 30);
  line.Line(x1, y1, x2, y2, &image);
  return image;
}

struct EZLineTest : testing::Test {
  EZLineTest() {
    line.SetProp(view::clWhite, 1, 1, 0, true, true, view::TPenStyle::psSolid, TEZPenMode::pmCopy);
  }
  TEZLine line;
};

TEST_F(EZLineTest, HorizontalLineCoverage) {
  TPixelImage image(40, 30);
  EXPECT_DOUBLE_EQ(line.Line(10, 10, 20, 10, &image), 10);
  EXPECT_EQ(Red(image, 15, 10), 254);
  EXPECT_EQ(Red(image, 15, 9), 57);
  EXPECT_EQ(Red(image, 15, 11), 57);
  EXPECT_EQ(Red(image, 15, 12), 0);
  EXPECT_GT(Red(image, 21, 10), 0);  // the round cap
  EXPECT_EQ(Red(image, 23, 10), 0);
  line.LineWidth = 0.5;
  EXPECT_EQ(Red(Drawn(line, 10, 10, 20, 10), 15, 10), 179);
}

TEST_F(EZLineTest, DashPhaseComesFromStartDistance) {
  line.PenStyle = view::TPenStyle::psClear;
  line.StartDistance = 3;
  TPixelImage image(40, 30);
  // Even a clear pen advances the distance: 3 plus the length 10 gives 13. Line only returns it
  // and leaves StartDistance alone, unlike PolyLine below, which stores 5 + 10 + 10 = 25.
  EXPECT_DOUBLE_EQ(line.Line(10, 10, 20, 10, &image), 13);
  EXPECT_EQ(image, TPixelImage(40, 30));
  line.PenStyle = view::TPenStyle::psDash;
  const TPixelImage first = Drawn(line, 2, 10, 38, 10);
  EXPECT_EQ(first, Drawn(line, 2, 10, 38, 10));
  EXPECT_DOUBLE_EQ(line.StartDistance, 3);
  line.StartDistance = 5;
  EXPECT_NE(first, Drawn(line, 2, 10, 38, 10));

  line.StartDistance = 5;
  TPixelImage path(40, 30);
  EXPECT_DOUBLE_EQ(line.PolyLine({{10, 5}, {20, 5}, {20, 15}}, &path), 25);
  EXPECT_DOUBLE_EQ(line.StartDistance, 25);
}

TEST_F(EZLineTest, JoinedCornersAreDrawnOnce) {
  // Under XOR a pixel drawn twice would go dark again.
  line.PenMode = TEZPenMode::pmXor;
  TPixelImage image(40, 30);
  line.PolyLine({{10, 10}, {20, 10}, {20, 20}}, &image);
  EXPECT_EQ(Red(image, 20, 10), 254);
  EXPECT_EQ(Red(image, 15, 10), 254);
  EXPECT_EQ(Red(image, 20, 15), 254);
  TPixelImage box(40, 30);
  line.Recangle(5, 5, 30, 20, &box);
  for (auto [x, y] : {std::pair{5, 5}, {30, 5}, {30, 20}, {5, 20}, {15, 5}, {30, 12}})
    EXPECT_EQ(Red(box, x, y), 254) << x << "," << y;
}

TEST_F(EZLineTest, BezierSamplesFallBackToLineAndPolyLine) {
  TPixelImage bezier(40, 30);
  line.Bezier(10, 10, 10, 10, 11, 10, 11, 10, &bezier);
  EXPECT_EQ(bezier, Drawn(line, 10, 10, 11, 10));
  line.StartDistance = 0;
  TPixelImage three(40, 30);
  line.Bezier(10, 10, 10, 10, 12, 10, 12, 10, &three);
  // PolyLine moves StartDistance on, so both drawings have to start from 0 to be comparable.
  line.StartDistance = 0;
  TPixelImage poly(40, 30);
  line.PolyLine({{10, 10}, {11, 10}, {12, 10}}, &poly);
  EXPECT_EQ(three, poly);
}

TEST_F(EZLineTest, SystemColoursAndLimits) {
  view::SystemColors::Set(15, view::RGB(10, 200, 30));
  line.LineColor = view::clBtnFace;
  const TPixelImage system = Drawn(line, 10, 10, 20, 15);
  line.LineColor = view::RGB(10, 200, 30);
  EXPECT_EQ(system, Drawn(line, 10, 10, 20, 15));
  // The colour table is static and outlives the test, so the changed entry must not reach tests
  // that run later.
  view::SystemColors::ResetDefaults();

  line.LineColor = view::clWhite;
  line.PenTransparency = 3;
  const TPixelImage strong = Drawn(line, 10, 10, 20, 10);
  EXPECT_EQ(Red(strong, 15, 10), 254);  // coverage clamped to 255
  // Three times the 57 of the plain line would be 171; 173 shows that the factor is not applied to
  // the already rounded value.
  EXPECT_EQ(Red(strong, 15, 9), 173);
  TPixelImage wide(32769, 2);
  line.Line(0, 1, 100, 1, &wide);
  EXPECT_EQ(wide, TPixelImage(32769, 2));
  // Without an image the result is 0, not the length 5 of this 3-4-5 line.
  EXPECT_DOUBLE_EQ(line.Line(0, 0, 3, 4, nullptr), 0);
  // Far outside, huge and degenerate shapes draw nothing and return.
  TPixelImage image(40, 30);
  line.Line(-1000, -1000, -900, -1000, &image);
  line.SuperShape(20, 15, 10, 0, 6, 1, 1, 1, 6.3, 0.1, &image);
  line.SuperShape(20, 15, 10, 0, 6, 0, 1, 1, 6.3, 0.1, &image);
  line.Ellips(20, 15, 20, 15, &image);
  // The x distance of 4,000,000,000 does not fit a 32-bit int, so the length has to be worked out
  // in a wider type.
  line.Line(-2000000000, 5, 2000000000, 6, &image);
  EXPECT_GT(Red(image, 30, 15), 0);
}

struct RecordingEZCanvas : EZCanvas {
  void SetPen(view::TColor color, int width, view::TPenStyle, TEZPenMode) override {
    calls.push_back("pen " + std::to_string(color) + " " + std::to_string(width));
  }
  void Line(int x1, int y1, int x2, int y2) override {
    calls.push_back("line " + std::to_string(x1) + "," + std::to_string(y1) + "," +
                    std::to_string(x2) + "," + std::to_string(y2));
  }
  void PolyLine(const std::vector<view::TPoint>& points) override {
    calls.push_back("poly " + std::to_string(points.size()));
  }
  void Bezier(const std::vector<view::TPoint>&) override { calls.push_back("bezier"); }
  void Ellipse(int l, int t, int r, int b) override {
    calls.push_back("ellipse " + std::to_string(l) + "," + std::to_string(t) + "," +
                    std::to_string(r) + "," + std::to_string(b));
  }
  void Rectangle(int, int, int, int) override { calls.push_back("rect"); }
  std::vector<std::string> calls;
};

TEST_F(EZLineTest, WithoutAntiAliasingTheCanvasDraws) {
  RecordingEZCanvas canvas;
  line.AntiAlias = false;
  line.LineWidth = 2.7;
  line.LineColor = view::clRed;
  TPixelImage image(40, 30);
  // The length comes from the unrounded ends, 3 across and 4 down, while the canvas gets them
  // rounded to 1,3 and 4,7. The width 2.7 is cut to 2.
  EXPECT_NEAR(line.Line2(1.4f, 2.6f, 4.4f, 6.6f, &image, &canvas), 5, 1e-6);
  // Centre (10, 10) and the point (14, 12) give radii 4 and 2. The canvas box runs from 6,8 to
  // 15,13 because its right and bottom lie one past the last pixel.
  line.Ellips(10, 10, 14, 12, &image, &canvas);
  EXPECT_DOUBLE_EQ(line.PolyLine({{0, 0}, {5, 0}}, &image, &canvas), 0);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"pen 255 2", "line 1,3,4,7", "pen 255 2",
                                                    "ellipse 6,8,15,13", "pen 255 2", "poly 2"}));
  EXPECT_EQ(image, TPixelImage(40, 30));
}

}  // namespace
}  // namespace nelvo::panels
