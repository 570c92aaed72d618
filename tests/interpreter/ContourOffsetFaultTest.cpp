#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContourProbe.h"

// Contours the tool cannot follow are reported on the program line at
// fault, never cut wrong in silence.
namespace nelvo::interp {
namespace {

using probe::TContourSketch;
using probe::TOffsetRun;

// (number, program line) of every log entry.
std::vector<std::pair<int32_t, int32_t>> Entries(const core::TMessageLogger& log) {
  std::vector<std::pair<int32_t, int32_t>> entries;
  for (const core::TLogMessage& m : log.Entries()) {
    entries.emplace_back(m.mErrorNo, m.mLineNo);
  }
  return entries;
}

using Entry = std::pair<int32_t, int32_t>;

TEST(ContourOffsetFaultTest, ContoursTheToolCannotFollow) {
  struct Case {
    const char* what;
    TContourSketch sketch;
    uint8_t mode;
    double r;
    std::vector<Entry> entries;
  };
  // Rectangle 40 x 20 run counter-clockwise with a 0.01 chamfer at (40, 0),
  // the chamfer on line 1.
  const TContourSketch chamfered =
      TContourSketch(0, 0).Line(39.99, 0).Line(40, 0.01).Line(40, 20).Line(0, 20).Line(0, 0);
  // Slot 1 wide with R 0.5 ends, the ends on lines 1 and 3.
  const TContourSketch slot =
      TContourSketch(0, 0).Line(20, 0).Ccw(20, 1, 20, 0.5).Line(0, 1).Ccw(0, 0, 0, 0.5);
  const TContourSketch lens = TContourSketch(8, 0).Ccw(-8, 0, 0, -6).Ccw(8, 0, 0, 6);
  const Case cases[] = {
      // Inside, the chamfer's offset runs backwards and its end lies 0.84
      // from the bottom side: a gouge of 1.16.
      {"chamfer, tool inside", chamfered, 41, 2, {{842, 1}}},
      {"chamfer, tool outside", chamfered, 42, 2, {}},
      {"slot narrower than the tool", slot, 41, 1, {{842, 1}, {842, 3}}},
      // The shrunk circles (R 5 around (0, -6) and (0, 6)) never meet: both
      // tips fail, the closing one reported once.
      {"lens, tool inside", lens, 41, 5, {{841, 0}, {841, 1}}},
      {"lens, tool outside", lens, 42, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TOffsetRun run;
    probe::RunOffset(c.sketch, c.mode, c.r, run);
    EXPECT_EQ(Entries(run.log), c.entries) << probe::LogText(run.log);
    for (const core::TLogMessage& m : run.log.Entries()) {
      EXPECT_EQ(m.mN, 100 + 10 * m.mLineNo);
    }
    if (c.entries.empty()) {
      EXPECT_EQ(probe::CheckOffsetPath(c.sketch, run.path, c.r), "");
    }
  }
}

TEST(ContourOffsetFaultTest, MovingRapidEndsThePath) {
  const TContourSketch contour =
      TContourSketch(0, 0).Feed(100).Line(10, 0).Rapid(20, 0).Line(30, 0);
  TOffsetRun run;
  probe::RunOffset(contour, 41, 1, run);
  EXPECT_EQ(Entries(run.log), (std::vector<Entry>{{843, 2}}));
  ASSERT_EQ(run.path.size(), 1u);  // the feed word, nothing from the line on
  EXPECT_EQ(run.path[0]->kind(), core::TCncKind::F);
  EXPECT_EQ(run.log.GetItemText(0),
            "Error 00843: Program line 00003: Radius compensation: element cannot be offset, "
            "rest of contour dropped");
}

TEST(ContourOffsetFaultTest, MessagesAreCountedErrors) {
  const TContourSketch lens = TContourSketch(8, 0).Ccw(-8, 0, 0, -6).Ccw(8, 0, 0, 6);
  TOffsetRun run;
  probe::RunOffset(lens, 41, 5, run);
  EXPECT_EQ(run.log.ErrorCount(), 2);
  EXPECT_EQ(run.log.GetItemText(0),
            "Error 00841: Program line 00001: Radius compensation: offset elements do not meet "
            "at this corner");
  const TContourSketch slot =
      TContourSketch(0, 0).Line(20, 0).Ccw(20, 1, 20, 0.5).Line(0, 1).Ccw(0, 0, 0, 0.5);
  TOffsetRun tooLarge;
  probe::RunOffset(slot, 41, 1, tooLarge);
  ASSERT_GE(tooLarge.log.Count(), 1);
  EXPECT_EQ(tooLarge.log.GetItemText(0),
            "Error 00842: Program line 00002: Radius compensation: tool radius too large for this "
            "contour element");
}

}  // namespace
}  // namespace nelvo::interp
