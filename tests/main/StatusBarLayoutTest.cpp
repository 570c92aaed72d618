/*
 * Checks the pixel arithmetic that places two progress bars on a status bar.
 */
#include "main/StatusBarLayout.h"

#include <gtest/gtest.h>

namespace nelvo::main {
namespace {

TEST(StatusBarLayout, Panel4HoldsBothBarsAndTheBuffersBarFollowsItsNewWidth) {
  TStatusBarMeasures m;
  m.PanelWidths = {70, 70, 70, 70, 260, 150, 100, 250, 340};
  m.StatusBarTop = 600;
  m.Panel4TextWidth = 150;
  m.Panel7TextWidth = 60;
  m.ProgramProgressWidth = 100;
  m.ProgramBufferWidth = 100;
  const TStatusBarLayout layout = StatusBarLayout(m);
  EXPECT_EQ(layout.Panel4Width, 380);
  EXPECT_EQ(layout.ProgramProgressLeft, 475);
  // Panels 0 to 6 now end at 280 + 380 + 150 + 100 = 910; with the old 260 they would end 120
  // earlier.
  EXPECT_EQ(layout.ProgramBufferLeft, 1055);
  EXPECT_EQ(layout.ProgressBarsTop, 604);
}

}  // namespace
}  // namespace nelvo::main
