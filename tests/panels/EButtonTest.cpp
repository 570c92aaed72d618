/*
 * Exercises the button logic without a window. Paint turns the enabled flag, pointer, press and
 * State into a look and a picture, static helpers work out colours and gradient lines, and the
 * arrow outline decides where a click can land. Callbacks count repaints and clicks, so the tests
 * also see which calls have no effect.
 */
#include <gtest/gtest.h>

#include "panels/controls/EButtonCore.h"

namespace nelvo::panels {
namespace {

TEST(EButtonTest, DisabledLookIsGreyWithTheUnevenWeights) {
  TEButtonCore button;
  const TEButtonPaint paint = button.Paint(false);
  EXPECT_EQ(paint.look, TEButtonLook::Normal);
  EXPECT_EQ(paint.first, view::RGB(253, 253, 253));
  EXPECT_EQ(paint.second, view::RGB(127, 127, 127));
  EXPECT_TRUE(paint.greyFont);
  // Pure red becomes 29 and pure blue 76, so the weights of these two channels cannot be swapped
  // without a visible shift in the greys.
  EXPECT_EQ(TEButtonCore::GetMonoColorValue(view::clRed), view::RGB(29, 29, 29));
  EXPECT_EQ(TEButtonCore::GetMonoColorValue(view::clBlue), view::RGB(76, 76, 76));
}

TEST(EButtonTest, GradientLinesRoundHalvesToEvenAndMayBeNone) {
  // A third argument of 2 stacks lines down the height and 1 sets them side by side across the
  // width. One pixel stays free at each edge, so height 4 gives 2 lines and width 10 gives 8.
  auto lines = TEButtonCore::GradientLines(0x000000, 0x010101, 2, 10, 4);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].color, 0x000000u);
  EXPECT_EQ(lines[1].color, 0x010101u);
  EXPECT_EQ(lines[0].y1, 1);
  EXPECT_EQ(lines[0].x2, 9);
  lines = TEButtonCore::GradientLines(0xFFFFFF, 0x808080, 1, 10, 36);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].x1, 1);
  EXPECT_EQ(lines[0].y2, 35);
  EXPECT_EQ(lines[7].color, 0x808080u);
  // Equal end colours, or 0 as the third argument, give an empty list, so a caller cannot count on
  // a first line.
  EXPECT_TRUE(TEButtonCore::GradientLines(0x123456, 0x123456, 2, 10, 36).empty());
  EXPECT_TRUE(TEButtonCore::GradientLines(0x000000, 0xFFFFFF, 0, 10, 36).empty());
}

TEST(EButtonTest, RightArrowShapeAndRegion) {
  TEButtonCore button;
  button.QuorvaneKind = TQuorvaneKind::ekArrowRight;
  const auto fill = button.FillPolygon(100, 36);
  ASSERT_EQ(fill.size(), 7u);
  EXPECT_EQ(fill[0].y, 30);
  EXPECT_EQ(fill[1].y, 6);
  EXPECT_EQ(fill[2].x, 50);
  EXPECT_EQ(fill[4].x, 99);
  EXPECT_EQ(fill[4].y, 18);
  EXPECT_EQ(button.DefaultPolygon(100, 36)[3].y, 0);
  // (2, 2) lies inside the 100 by 36 box but above the shaft, whose upper edge is at y 6, so it
  // misses.
  EXPECT_FALSE(button.HitTest(2, 2, 100, 36));
  EXPECT_TRUE(button.HitTest(10, 18, 100, 36));
  EXPECT_TRUE(button.HitTest(95, 18, 100, 36));
  EXPECT_EQ(button.CaptionX(40, 100), 10);
  button.QuorvaneKind = TQuorvaneKind::ekArrowLeft;
  // The left arrow mirrors the caption's place: 100 - 10 - 40 = 50.
  EXPECT_EQ(button.CaptionX(40, 100), 50);
  EXPECT_FALSE(button.HitTest(97, 2, 100, 36));
  button.QuorvaneKind = TQuorvaneKind::ekButton;
  EXPECT_TRUE(button.HitTest(0, 0, 100, 36));
}

TEST(EButtonTest, LooksAndPictures) {
  TEButtonCore button;
  int repaints = 0;
  button.onRepaint = [&] { ++repaints; };
  button.MouseEnter();
  EXPECT_EQ(button.Paint(true).look, TEButtonLook::Over);
  EXPECT_EQ(button.Paint(true).picture, TEButtonPicture::Off);
  EXPECT_EQ(button.Paint(true).pen, view::clAqua);
  button.MouseDown(true, true);
  EXPECT_EQ(button.Paint(true).look, TEButtonLook::Pressed);
  EXPECT_EQ(button.Paint(true).picture, TEButtonPicture::On);
  button.MouseUp();
  button.State = 1;
  EXPECT_EQ(button.Paint(true).picture, TEButtonPicture::On);
  // While PictureUseOnlyOne holds, hovering changes the look but not the picture; a press or State
  // 1 selects On.
  button.PictureUseOnlyOne = false;
  EXPECT_EQ(button.Paint(true).picture, TEButtonPicture::Over);
  button.MouseLeave();
  EXPECT_EQ(button.Paint(true).picture, TEButtonPicture::On);
  // A right press focuses only.
  repaints = 0;
  button.MouseEnter();
  EXPECT_TRUE(button.MouseDown(false, true));
  EXPECT_FALSE(button.MouseHeld());
  EXPECT_EQ(repaints, 1);
  EXPECT_FALSE(button.MouseDown(true, false));
  button.Set(&TEButtonCore::Color, 0xFFFFFFu);
  EXPECT_EQ(repaints, 1);
  button.Set(&TEButtonCore::Caption, "Go");
  EXPECT_EQ(repaints, 2);
}

TEST(EButtonTest, DefaultButtonAnswersEnterWhileActive) {
  TEButtonCore button;
  int clicks = 0;
  button.onClick = [&] { ++clicks; };
  EXPECT_FALSE(button.DialogKey(true, true));
  button.SetDefault(true);
  EXPECT_TRUE(button.DialogKey(true, true));
  button.FocusChanged(true, false);
  EXPECT_FALSE(button.DialogKey(true, true));
  button.FocusChanged(false, false);
  // The key is accepted but raises no click, because the second argument is false. The one click
  // counted stems from the earlier accepted call.
  EXPECT_TRUE(button.DialogKey(true, false));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace nelvo::panels
