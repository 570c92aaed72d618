/*
 * Checks a rotary knob: a pointer position becomes an angle, the angle a position between Min and
 * Max, and the painter draws the result. Angles count counter-clockwise, and the sweep runs from
 * 240 degrees at Min over 90 at the top to -60 at Max, which leaves a gap of 60 degrees at the
 * bottom. The core tests share a fixture that counts onChange and collects the values sent to
 * onShowPosition.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "panels/controls/KnobCore.h"
#include "panels/controls/KnobPainter.h"
#include "view/SystemColors.h"

namespace nelvo::panels {
namespace {

struct Knob : testing::Test {
  Knob() {
    knob.onChange = [this] { ++changes; };
    knob.onShowPosition = [this](int32_t v) { shown.push_back(v); };
  }
  // Performs a whole press at one point of a 40 by 40 knob, whose centre is therefore (20, 20).
  void Click(int x, int y) {
    knob.MouseMove(x, y, 40, 40);
    knob.MouseDown(x, y, 40, 40);
    knob.MouseUp();
  }
  TKnobCore knob;
  int changes = 0;
  std::vector<int32_t> shown;
};

TEST_F(Knob, PositionMapsOntoTheSweep) {
  knob.SetMax(1024);
  // 512 of 1024 is half of the 300 degree sweep: 240 - 150 = 90.
  knob.SetPosition(512);
  EXPECT_EQ(knob.Angle(), 90);
  knob.SetPosition(1024);
  EXPECT_EQ(knob.Angle(), -60);
  knob.SetPosition(0);
  EXPECT_EQ(knob.Angle(), 240);
}

TEST_F(Knob, ATopClickGoesToTheMiddleInSinglePrecisionSteps) {
  knob.SetMax(1024);
  Click(20, 2);
  EXPECT_EQ(knob.Position(), 512);
  EXPECT_FALSE(knob.Dragging());
  knob.SetMax(127);
  Click(20, 2);
  // Half of 127 is 63.5, which is cut to 63.
  EXPECT_EQ(knob.Position(), 63);
  // Outside the disc a press does nothing.
  knob.SetPosition(5);
  Click(0, 0);
  EXPECT_EQ(knob.Position(), 5);
}

TEST_F(Knob, SetPositionClampsAndAlwaysRaisesOnChange) {
  knob.SetMax(1024);
  changes = 0;
  knob.SetPosition(5000);
  EXPECT_EQ(knob.Position(), 1024);
  knob.SetPosition(1024);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(shown.back(), 1024);
  knob.SetParams(50, 10, 100);
  // A spring-loaded knob falls back to Min, here 10, both when the setting is made and after a
  // click.
  knob.SetSpringLoaded(true);
  EXPECT_EQ(knob.Position(), 10);
  Click(20, 2);
  EXPECT_EQ(knob.Position(), 10);
}

TEST_F(Knob, PointerPreviewsAndTheDeadGapIsNotCrossed) {
  shown.clear();
  // Both points lie in the bottom gap, at about 267 and 273 degrees, and show the nearer end. No
  // button is down, so Position stays 0.
  knob.MouseMove(19, 39, 40, 40);
  knob.MouseMove(21, 39, 40, 40);
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 127}));
  EXPECT_EQ(knob.Position(), 0);
  // Dragging from Min into the right half is ignored.
  knob.MouseMove(19, 38, 40, 40);
  knob.MouseDown(19, 38, 40, 40);
  EXPECT_EQ(knob.Position(), 0);
  // This point lies near -18 degrees, which would mean a jump from Min to about 109 across the
  // gap. (10, 10) at 135 degrees lies on the Min side and is accepted.
  knob.MouseMove(35, 25, 40, 40);
  EXPECT_EQ(knob.Position(), 0);
  knob.MouseMove(10, 10, 40, 40);
  EXPECT_GT(knob.Position(), 0);
  knob.FocusOut();
  EXPECT_FALSE(knob.Dragging());
}

TEST_F(Knob, LimitsOfIndicatorAndSize) {
  knob.SetLineLength(2);
  EXPECT_EQ(knob.LineLength(), 3);
  knob.SetLineLength(15);
  EXPECT_EQ(knob.LineLength(), 11);
  knob.SetLineWidth(0.5f);
  EXPECT_EQ(knob.LineWidth(), 1);
  knob.SetLineWidth(9);
  EXPECT_EQ(knob.LineWidth(), 8);
  // The knob stays square: 61 by 64 becomes 64, and 50 by 60 after that becomes 50, with half of
  // it as the radius.
  EXPECT_EQ(knob.Resize(61, 64), 64);
  EXPECT_EQ(knob.Resize(50, 60), 50);
  EXPECT_EQ(knob.Radius(), 25);
}

TEST_F(Knob, KeysStepThePosition) {
  knob.SetPosition(20);
  knob.KeyDown(TKnobKey::PageUp);
  EXPECT_EQ(knob.Position(), 30);
  knob.KeyDown(TKnobKey::Left);
  EXPECT_EQ(knob.Position(), 29);
  knob.KeyDown(TKnobKey::End);
  EXPECT_EQ(knob.Position(), 127);
  knob.KeyDown(TKnobKey::Up);
  EXPECT_EQ(knob.Position(), 127);
  knob.KeyDown(TKnobKey::Home);
  EXPECT_EQ(knob.Position(), 0);
  knob.KeyDown(TKnobKey::PageDown);
  EXPECT_EQ(knob.Position(), 0);
}

TEST_F(Knob, TheEndsOfAFull32BitRangeAreReachedWithoutOverflow) {
  constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t min, max, atMax, atMin;  // positions at -60 and 240 degrees
  };
  // The span of the full range does not fit in an int32_t, the second case runs backwards, and a
  // float would round 2147483647 up to 2147483648, which no int32_t holds.
  for (const Case c : {Case{kLow, kHigh, kHigh, kLow}, Case{kHigh, kLow, kLow, kHigh},
                       Case{0, kHigh, kHigh, 0}}) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    knob.SetParams(0, c.min, c.max);
    EXPECT_EQ(knob.CalcPosition(-60), c.atMax);
    EXPECT_EQ(knob.CalcPosition(240), c.atMin);
  }
}

TEST_F(Knob, AnEmptyRangeAlwaysReportsMin) {
  knob.SetParams(7, 7, 7);
  EXPECT_EQ(knob.AngleInterval(), 0);
  // Min equals Max, so the range is 0 and must not end up as a divisor.
  EXPECT_EQ(knob.CalcPosition(90), 7);
  EXPECT_EQ(knob.Angle(), 240);
}

TEST(KnobPainterTest, StateRingShowsFocusAndDisabled) {
  TKnobCore knob;
  TKnobPainter painter;
  TPixelImage image(40, 40, view::clWhite);
  painter.Paint(knob, image, true);
  EXPECT_EQ(image.Pixel(39, 20), 0x3F3F3Fu);
  knob.Focused = true;
  painter.PaintState(knob, image);
  EXPECT_EQ(image.Pixel(39, 20), 0x000000u);
  // Focused is still true here, so the grey shows that the disabled colour takes precedence.
  knob.Enabled = false;
  painter.PaintState(knob, image);
  EXPECT_EQ(image.Pixel(39, 20), 0x808080u);
  // The face shows the knob colour in the middle.
  EXPECT_EQ(image.Pixel(20, 28), view::ResolveColor(view::clBtnFace));
}

TEST(KnobPainterTest, IndicatorHidesOnlyOnAPictureFace) {
  TKnobCore knob;
  knob.SetShowIndicator(false);
  knob.SetColor(view::clWhite);
  knob.SetLineColor(view::clBlack);
  TKnobPainter painter;
  TPixelImage plain(40, 40, view::clWhite);
  painter.Paint(knob, plain, true);
  // The indicator of position 0 points at 240 degrees, lower left.
  EXPECT_LT(plain.At(14, 30).R, 128);
  // Only with a picture face does the hidden indicator really vanish; on the plain face above it
  // was drawn all the same.
  knob.ImageMode = true;
  TPixelImage picture(40, 40, view::clWhite);
  painter.Paint(knob, picture, true);
  EXPECT_EQ(picture.Pixel(14, 30), view::clWhite);
}

}  // namespace
}  // namespace nelvo::panels
