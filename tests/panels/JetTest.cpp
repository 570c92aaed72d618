/*
 * Tests picture buttons and check boxes whose clickable area comes from their base bitmap. Pixels
 * in the transparent colour, taken from the bottom-left corner, do not react to clicks, and Chosen
 * picks the picture for the current state, falling back to the base one in the cases shown.
 * Setting a bitmap can therefore affect size, hit area and picture at once.
 */
#include <gtest/gtest.h>

#include "panels/controls/JetCore.h"

namespace nelvo::panels {
namespace {

// A teal frame (the bitmap's bottom-left colour) around an opaque block.
TPixelImage Framed(int width, int height, view::TColor face) {
  TPixelImage image(width, height, view::RGB(0, 128, 128));
  // The frame is 5 pixels wide, so (2, 2) is transparent and (5, 5) is the first opaque pixel.
  for (int y = 5; y < height - 5; ++y)
    for (int x = 5; x < width - 5; ++x)
      image.SetPixel(x, y, face);
  return image;
}

TEST(JetTest, AutoSizeFollowsTheBasePictureOnceLoaded) {
  TJetCheckboxCore box;
  box.SetLoading(true);
  box.SetBounds(10, 10, 64, 64);
  box.SetBitmap(TJetRole::Base, Framed(40, 30, view::clRed));
  box.TransparentColor = view::clWhite;  // as a form stored it
  EXPECT_EQ(box.Width(), 64);
  // Size and transparent colour are settled only here, after the stored values are in: 64 by 64
  // becomes 40 by 30, and the corner colour replaces the white.
  box.Loaded();
  EXPECT_EQ(box.Width(), 40);
  EXPECT_EQ(box.Height(), 30);
  EXPECT_EQ(box.Left(), 10);
  EXPECT_EQ(box.TransparentColor, view::RGB(0, 128, 128));
  box.SetBounds(0, 0, 100, 100);
  EXPECT_EQ(box.Width(), 40);
}

TEST(JetTest, OnlyOpaquePixelsClick) {
  TJetButtonCore button;
  int clicks = 0;
  button.onClick = [&] { ++clicks; };
  button.SetBitmap(TJetRole::Base, Framed(40, 30, view::clRed));
  button.MouseDown(true, 2, 2);
  button.MouseUp(true, 2, 2);
  EXPECT_EQ(clicks, 0);
  button.MouseDown(true, 5, 5);
  EXPECT_EQ(button.State(), TJetButtonCore::TState::Pressed);
  button.MouseUp(true, 5, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button.State(), TJetButtonCore::TState::Up);
  // Columns run from 0 to 39, so x 40 is already outside.
  EXPECT_FALSE(button.PtInMask(40, 10));
}

TEST(JetTest, PicturesFollowStateAndPointer) {
  TJetButtonCore button;
  const TPixelImage up = Framed(20, 20, view::clRed);
  const TPixelImage over = Framed(20, 20, view::clLime);
  button.SetBitmap(TJetRole::Base, up);
  EXPECT_EQ(*button.Chosen(), up);
  button.MouseMove(10, 10);
  EXPECT_EQ(*button.Chosen(), up);  // no over picture: the up one
  button.SetBitmap(TJetRole::Over, over);
  EXPECT_EQ(*button.Chosen(), over);
  button.MouseLeave();
  button.SetEnabled(false);
  EXPECT_EQ(*button.Chosen(), up);
  EXPECT_EQ(button.State(), TJetButtonCore::TState::Disabled);
}

TEST(JetTest, CheckboxClickTogglesAndEnablingUnchecks) {
  TJetCheckboxCore box;
  const TPixelImage unchecked = Framed(20, 20, view::clRed);
  const TPixelImage checked = Framed(20, 20, view::clLime);
  const TPixelImage disabled = Framed(20, 20, view::clGray);
  box.SetBitmap(TJetRole::Base, unchecked);
  box.SetBitmap(TJetRole::Down, checked);
  box.SetBitmap(TJetRole::Disabled, disabled);
  int clicks = 0;
  box.onClick = [&] { ++clicks; };
  box.MouseDown(true, 10, 10);
  box.MouseUp(true, 10, 10);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(*box.Chosen(), checked);
  EXPECT_TRUE(box.CaptionShifted());
  box.SetEnabled(false);
  EXPECT_EQ(*box.Chosen(), disabled);
  box.MouseUp(true, 10, 10);
  EXPECT_EQ(clicks, 1);
  // Enabling also clears the check, so the box returns to the unchecked picture and not to the one
  // it showed before it was disabled.
  box.SetEnabled(true);
  EXPECT_EQ(*box.Chosen(), unchecked);
  EXPECT_FALSE(box.Checked());
}

TEST(JetTest, WithoutPicturesTheWholeRectangleClicksAndAcceleratorsWork) {
  TJetButtonCore button;
  button.Caption = "&Start";
  int clicks = 0;
  button.onClick = [&] { ++clicks; };
  EXPECT_EQ(button.Chosen(), nullptr);
  button.MouseUp(true, 0, 0);
  button.MouseUp(true, 49, 49);
  // An accelerator counts as a click and makes the third, after the two releases at opposite ends
  // of the control.
  EXPECT_TRUE(button.Accelerator(U'S'));
  EXPECT_FALSE(button.Accelerator(U't'));
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(AcceleratorOf("A&&B"), 0u);
  // The first two ampersands form a literal one and the third marks the B, which comes back in
  // lower case.
  EXPECT_EQ(AcceleratorOf("A&&&B"), U'b');
}

}  // namespace
}  // namespace nelvo::panels
