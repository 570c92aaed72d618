/*
 * Tests two controls without a window: a led whose setters report changes through onChange, and a
 * push button with a built-in led that flips its State on each click. The button tests feed it the
 * mouse messages in the order a window would send them, and the fixture logs click and double
 * click events so that their sequence can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/controls/BSLedCore.h"
#include "panels/controls/MButtonCore.h"

namespace nelvo::panels {
namespace {

struct BSLed : testing::Test {
  BSLed() {
    led.onChange = [this] { ++changes; };
  }
  TBSLedCore led;
  int changes = 0;
};

TEST_F(BSLed, OnlyARealChangeRaisesOnChange) {
  led.SetLight(false);
  led.SetColor(view::clRed);
  led.SetBorderStyle(TLedBorderStyle::bsCtl3D);
  EXPECT_EQ(changes, 0);
  led.SetLight(true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(led.DiscColor(), view::clRed);
  led.SetBackColor(view::clLime);
  EXPECT_EQ(changes, 2);
}

TEST_F(BSLed, BorderStyleAndCtl3DAdjustTheWidth) {
  led.SetBorderStyle(TLedBorderStyle::bsStatusControl);
  EXPECT_EQ(led.BorderWidth(), 2);
  led.SetBorderStyle(TLedBorderStyle::bsCtl3D);
  EXPECT_EQ(led.BorderWidth(), 0);
  led.SetBorderStyle(TLedBorderStyle::bsStatusControl);
  const int before = changes;
  led.SetCtl3D(false);
  EXPECT_EQ(changes, before);
  EXPECT_EQ(led.BorderStyle(), TLedBorderStyle::bsStatusControl);
  // This switches the style to bsCtl3D but keeps the width at 2, whereas SetBorderStyle with the
  // same style sets it to 0.
  led.SetCtl3D(true);
  EXPECT_EQ(led.BorderStyle(), TLedBorderStyle::bsCtl3D);
  EXPECT_EQ(led.BorderWidth(), 2);
}

TEST_F(BSLed, DiscIsInsetByTheRingWidthPlusOne) {
  // The ring width 1 plus 1 gives an inset of 2, and 15 - 2 = 13. Width 3 gives 4 and 11 in the
  // same way.
  view::TRect box = led.DiscBox(15, 15);
  EXPECT_EQ(box.Left, 2);
  EXPECT_EQ(box.Bottom, 13);
  led.SetBorderWidth(3);
  box = led.DiscBox(15, 15);
  EXPECT_EQ(box.Left, 4);
  EXPECT_EQ(box.Top, 4);
  EXPECT_EQ(box.Right, 11);
  EXPECT_EQ(box.Bottom, 11);
}

struct MButton : testing::Test {
  MButton() {
    // State is read inside the handler, which shows whether it had already flipped when the click
    // was raised.
    button.onClick = [this] {
      events.push_back(std::string("click ") + (button.State() ? "1" : "0"));
    };
    button.onDblClick = [this] { events.push_back("dbl"); };
  }
  TMButtonCore button;
  std::vector<std::string> events;
};

TEST_F(MButton, ClickFlipsStateBeforeTheHandler) {
  button.MouseDown(true, true);
  EXPECT_TRUE(button.Sunken());
  button.MouseUp(true, true, true);
  EXPECT_FALSE(button.Sunken());
  EXPECT_EQ(events, (std::vector<std::string>{"click 1"}));
}

TEST_F(MButton, DoubleClickRaisesClickThenDblClickAndRestoresState) {
  button.MouseDown(true, true);
  button.MouseUp(true, true, true);
  button.DoubleClick(true);
  // The release that ends a double click must not count as another click, or State would flip once
  // more and a third event would appear.
  button.MouseUp(true, true, true);
  EXPECT_EQ(events, (std::vector<std::string>{"click 1", "dbl"}));
  EXPECT_FALSE(button.State());
  // The next single click works as ever.
  button.MouseDown(true, true);
  button.MouseUp(true, true, true);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(MButton, PressedLookFollowsThePointerAndNeedsAnEnabledButton) {
  button.MouseDown(true, true);
  button.MouseMove(true, 70, 10, 58, 58);
  EXPECT_FALSE(button.Sunken());
  button.MouseMove(true, 10, 10, 58, 58);
  EXPECT_TRUE(button.Sunken());
  // Rows run from 0 to 57, so y 58 is just outside, and the release there raises no click.
  button.MouseMove(true, 10, 58, 58, 58);
  button.MouseUp(true, false, true);
  EXPECT_FALSE(button.Sunken());
  EXPECT_TRUE(events.empty());
  button.MouseDown(true, false);
  button.MouseMove(true, 10, 10, 58, 58);
  EXPECT_FALSE(button.Sunken());
  button.MouseUp(true, true, false);
  EXPECT_TRUE(events.empty());
}

TEST_F(MButton, LedBoxSitsInTheChosenCorner) {
  button.SetLedRadius(12);
  button.SetFromBorder(5);
  const view::TRect face = TMButtonCore::FaceBox(58, 58);
  // The face begins at 2, so 2 + 5 = 7 and 7 + 12 = 19. In the opposite corner it ends at 56, so
  // 56 - 5 = 51 and 51 - 12 = 39. The value given to SetLedRadius is thus the full width of the
  // box.
  view::TRect led = button.LedBox(face);
  EXPECT_EQ(led.Left, 7);
  EXPECT_EQ(led.Top, 7);
  EXPECT_EQ(led.Right, 19);
  EXPECT_EQ(led.Bottom, 19);
  button.SetPosition(TLocation::poBottonRight);
  led = button.LedBox(face);
  EXPECT_EQ(led.Left, 39);
  EXPECT_EQ(led.Bottom, 51);
}

}  // namespace
}  // namespace nelvo::panels
