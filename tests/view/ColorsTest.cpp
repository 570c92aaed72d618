/*
 * Checks the conversion of colours to text and back, and the lookup that turns system colours into
 * plain RGB values. Reading reports failure by its result and leaves the target alone, which the
 * tests show by giving it a known value first.
 */
#include "view/Colors.h"
#include "view/SystemColors.h"

#include <gtest/gtest.h>

#include <string>

namespace nelvo::view {
namespace {

TEST(ColorsTest, ColorTextsUseNamesWhereTheyExist) {
  struct Case {
    TColor color;
    std::string text;
  };
  // A colour without a name is written as a dollar sign and eight hex digits, so RGB(75, 75, 75)
  // becomes $004B4B4B.
  const Case cases[] = {
      {clBlack, "clBlack"},           {clWhite, "clWhite"},    {clGreen, "clGreen"},
      {clPurple, "clPurple"},         {clGray, "clGray"},      {clSkyBlue, "clSkyBlue"},
      {RGB(75, 75, 75), "$004B4B4B"}, {0x000001, "$00000001"}, {0xFFFFFFFF, "$FFFFFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToString(c.color), c.text);
    TColor back = 12345;
    EXPECT_TRUE(TryStringToColor(c.text, back)) << c.text;
    EXPECT_EQ(back, c.color) << c.text;
  }
  // Red lies in the lowest byte, so the hex digits read blue, green, red.
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
}

TEST(ColorsTest, ReadingAcceptsAnyCaseHexAndDecimal) {
  struct Case {
    std::string text;
    bool ok;
    TColor color;
  };
  // -1 wraps to 0xFFFFFFFF, and nine hex digits are refused because they exceed 32 bits. The 7 in
  // failing cases is the untouched start value.
  const Case cases[] = {
      {"CLRED", true, clRed}, {"clwhite", true, clWhite}, {"$ff", true, 0xFF},
      {"255", true, 255},     {"-1", true, 0xFFFFFFFF},   {"nonsense", false, 7},
      {"", false, 7},         {"clReddish", false, 7},    {"$123456789", false, 7},
  };
  for (const Case& c : cases) {
    TColor color = 7;
    EXPECT_EQ(TryStringToColor(c.text, color), c.ok) << c.text;
    EXPECT_EQ(color, c.color) << c.text;
  }
}

}  // namespace
}  // namespace nelvo::view

TEST(ColorsTest, SystemColorsResolveThroughOneTable) {
  using namespace nelvo::view;
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  TColor read = 0;
  ASSERT_TRUE(TryStringToColor("clInfoBk", read));
  // The top byte marks a system colour and the low byte is its table index, here 0x18 or 24.
  EXPECT_EQ(read, 0xFF000018u);

  EXPECT_EQ(ResolveColor(clRed), clRed);
  EXPECT_EQ(ResolveColor(clInfoBk), RGB(255, 255, 225));
  SystemColors::Set(15, 0xFF123456u);
  // The top byte of the stored value is dropped: 0xFF123456 resolves to 0x123456.
  EXPECT_EQ(ResolveColor(clBtnFace), 0x123456u);
  // The table is shared by the whole program, so without this reset later tests would see the
  // changed colour.
  SystemColors::ResetDefaults();
  EXPECT_EQ(ResolveColor(clBtnFace), RGB(240, 240, 240));
  // An index beyond the table names no colour of the system.
  EXPECT_EQ(ResolveColor(clSystemColor | 200), clBlack);
}
