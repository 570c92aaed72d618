/*
 * Checks where the legend is placed in a drawing area and when it is left out. LegendBox returns
 * an optional: a filled one carries row height, frame and first marker, an empty one means there
 * is nothing to draw.
 */
#include <gtest/gtest.h>

#include "panels/LegendBox.h"

namespace nelvo::panels {
namespace {

TEST(LegendBoxTest, SitsInTheTopRightCornerWithOneRowPerSeries) {
  const auto legend = LegendBox({10, 20, 410, 320}, 40, 2, 14);
  ASSERT_TRUE(legend.has_value());
  // h = 16, width = 40 + 8 + 16 + 8 = 72.
  EXPECT_EQ(legend->RowHeight, 16);
  // 410 - 72 - 6 = 332, so the legend keeps 6 units from the right edge, as it does from the top.
  EXPECT_EQ(legend->Box.Left, 410 - 72 - 6);
  EXPECT_EQ(legend->Box.Top, 26);
  EXPECT_EQ(legend->Box.Right, 404);
  EXPECT_EQ(legend->Box.Bottom, 20 + 32 + 6);
  EXPECT_EQ(legend->FirstMarker.Left, legend->Box.Left + 1);
  EXPECT_EQ(legend->FirstMarker.Right - legend->FirstMarker.Left, 8 + 16 + 1);
  EXPECT_EQ(legend->FirstMarker.Bottom - legend->FirstMarker.Top, 14);
}

TEST(LegendBoxTest, TooSmallOrNoSeriesDrawsNothing) {
  EXPECT_FALSE(LegendBox({10, 20, 410, 320}, 40, 0, 14).has_value());
  // The area is only 50 wide, while the legend needs 72.
  EXPECT_FALSE(LegendBox({10, 20, 60, 320}, 40, 2, 14).has_value());   // too narrow
  EXPECT_FALSE(LegendBox({10, 20, 410, 50}, 40, 2, 14).has_value());   // too low
  EXPECT_TRUE(LegendBox({10, 20, 410, 60}, 40, 2, 14).has_value());    // bottom 58 = 60 - 2
}

}  // namespace
}  // namespace nelvo::panels
