/*
 * Runs small programs through the transform, which copies an input list to an output list while
 * shifting and turning the coordinates of the moves, and compares the lists line by line. Table
 * cases get a fresh transform each, so modes such as G91 or G20 hold within one input list and do
 * not pass to the next case. Further tests cover lines copied unturned, progress reports, stored
 * settings and files. The decimal separator and the current clock are shared by the process, so
 * the fixture sets both before a test starts.
 */
#include "import/GCodeTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/IniFile.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

using V = std::vector<std::string>;

struct TransformCase {
  core::TCVector shift;
  TRotation rotation;
  V input;
  V expected;
};

V Transformed(const core::TCVector& shift, TRotation rotation, const V& input) {
  TGCodeTransform t;
  t.SetShift(shift);
  t.SetRotation(rotation);
  t.GCode() = input;
  EXPECT_EQ(t.Transform(), 0);
  return t.OutList();
}

class GCodeTransformTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetDecimalSeparator('.');
    platform::SetCurrentClock(&clock);
  }
  // The clock is a member of the fixture, so the shared pointer has to be dropped before the
  // fixture is destroyed.
  void TearDown() override { platform::SetCurrentClock(nullptr); }

  platform::ManualClock clock;
};

const core::TCVector kNone(0, 0, 0, 0);
// A right turn maps (x, y) to (y, -x), a left turn to (-y, x) and the half turn to (-x, -y): X10
// Y5 gives X5 Y-10, X-5 Y10 and X-10 Y-5.
constexpr TRotation R = TRotation::rtRight;
constexpr TRotation L = TRotation::rtLeft;
constexpr TRotation H = TRotation::rt180;

TEST_F(GCodeTransformTest, MovesAndArcsAreShiftedAndTurned) {
  // The shift is added before the turn: X5 with shift 10 becomes 15, then -15 for the half turn.
  // An axis missing from the line is not made up, so X10 alone turns into Y-10.0 without an X
  // word. Rewritten numbers are cut to three decimals, as 0.1234 shows, and words such as N20,
  // f300 and K7 keep their text. A move written without blanks is copied as it stands.
  const std::vector<TransformCase> cases = {
      {kNone, R, {"G01 X10 Y5"}, {"G01 X5.0 Y-10.0"}},
      {kNone, L, {"G01 X10 Y5"}, {"G01 X-5.0 Y10.0"}},
      {kNone, H, {"G01 X10 Y5"}, {"G01 X-10.0 Y-5.0"}},
      {kNone, R, {"G00 X10"}, {"G00 Y-10.0"}},
      {kNone, L, {"G00 Y5"}, {"G00 X-5.0"}},
      {kNone, H, {"G00 Y5"}, {"G00 Y-5.0"}},
      {kNone, R, {"G02 X10 Y0 I5 J0"}, {"G02 X0.0 Y-10.0 I0.0 J-5.0"}},
      {kNone, R, {"G02 X10 Y0 I5"}, {"G02 X0.0 Y-10.0 J-5.0"}},
      {kNone, L, {"G03 X10 Y0 J2 K7"}, {"G03 X0.0 Y10.0 I-2.0 K7"}},
      {kNone, R, {"G01 N20 X5"}, {"G01 N20 Y-5.0"}},
      {kNone, R, {"g1 x10 y5 f300"}, {"g1 X5.0 Y-10.0 f300"}},
      {kNone, R, {"G01\tX0.1234\tY5"}, {"G01 X5.0 Y-0.123"}},
      {core::TCVector(10, 0, 0, 0), H, {"G01 X5 Y5"}, {"G01 X-15.0 Y-5.0"}},
      {core::TCVector(0, 0, 2, 0), R, {"G00 X10 Y5 Z5"}, {"G00 X5.0 Y-10.0 Z7.0"}},
      {core::TCVector(0, 0, 0, 90), R, {"G01 A10"}, {"G01 A100.0"}},
      {kNone, R, {"G01 F500"}, {"G01 F500"}},
      {kNone, R, {"G90", "G17", "G21"}, {"G90", "G17", "G21"}},
      {kNone, R, {"G01X10Y5", "X1 G0"}, {"G01X10Y5", "X1 G0"}},
      {kNone, R, {"; G1 X5 Y5", "(G1 X5 Y5)"}, {"; G1 X5 Y5", "(G1 X5 Y5)"}},
      {kNone, R, {"G01 X10 Y5 ; edge"}, {"G01 X5.0 Y-10.0"}},
      {kNone, R, {"G01 X10 (edge) Y5", "G01 X1 (open Y5"}, {"G01 X5.0 Y-10.0", "G01 Y-1.0"}},
      {kNone, R, {"G01 X1 (a;b) Y2 ; (c) Y3"}, {"G01 X2.0 Y-1.0"}},
      {kNone, R, {"G04 P1", "M30", "", "T1"}, {"G04 P1", "M30", "", "T1"}},
  };
  for (const TransformCase& c : cases) {
    EXPECT_EQ(Transformed(c.shift, c.rotation, c.input), c.expected) << c.input.front();
  }
}

// Drill and bore calls, comments, several moves in a line, unreadable
// numbers, incremental and inch programs.
TEST_F(GCodeTransformTest, MendedLinesFollowWhatTheWordsMean) {
  const std::vector<TransformCase> cases = {
      {kNone, R, {"G02 X10 Y0 I5 J0 ; G0 go"}, {"G02 X0.0 Y-10.0 I0.0 J-5.0"}},
      {kNone, R, {"N00050 G79 X10 Y5 Z0"}, {"N00050 G79 X5.0 Y-10.0 Z0.0"}},
      {kNone, R, {"G06 X10 Y5", "g79 X1"}, {"G06 X5.0 Y-10.0", "g79 Y-1.0"}},
      {kNone, R, {"G001 X1", "G6 X1", "G000 X1", "G0.0 X1"}, {"G001 X1", "G6 X1", "G000 X1", "G0.0 X1"}},
      {kNone, R, {"G00 X1 Y2 G01 X10 Y5"}, {"G00 X2.0 Y-1.0 G01 X5.0 Y-10.0"}},
      {kNone, R, {"G01 X10 G02 X1 Y1 I5"}, {"G01 Y-10.0 G02 X1.0 Y-1.0 J-5.0"}},
      {kNone, R, {"G01 X10 I5"}, {"G01 Y-10.0 I5"}},
      {core::TCVector(5, 0, 0, 0), R, {"G91", "G01 X10"}, {"G91", "G01 Y-10.0"}},
      {core::TCVector(5, 0, 0, 0), R, {"G91", "G01 X10", "G90", "G01 X10"},
       {"G91", "G01 Y-10.0", "G90", "G01 Y-15.0"}},
      {core::TCVector(0, 0, 2, 0), R, {"G91 G01 Z-1"}, {"G91 G01 Z-1.0"}},
      {core::TCVector(25.4, 0, 0, 0), H, {"G20", "G01 X1 Y5"}, {"G20", "G01 X-2.0 Y-5.0"}},
      {core::TCVector(25.4, 0, 0, 0), H, {"G20", "G21", "G01 X1"}, {"G20", "G21", "G01 X-26.4"}},
      {kNone, R, {"G01 X1.2.3 Y5", "G02 X1 Y1 IJ", "G01 X"}, {"G01 X1.2.3 Y5", "G02 X1 Y1 IJ", "G01 X"}},
      {kNone, R, {"G01 X1,5 Y2"}, {"G01 X2.0 Y-1.5"}},
      {kNone, R, {"G00 X1e400"}, {"G00 X1e400"}},
      {core::TCVector(1e308, 0, 0, 0), R, {"G00 X1e308"}, {"G00 X1e308"}},
  };
  for (const TransformCase& c : cases) {
    // The last input line names the failing case, because the first is just a mode word in the G91
    // and G20 cases.
    EXPECT_EQ(Transformed(c.shift, c.rotation, c.input), c.expected) << c.input.back();
  }
}

TEST_F(GCodeTransformTest, LinesTooLongOrOfTooManyWordsAreCopied) {
  // G01 and twenty X1 words make 21 words. The second line has three words but 307 characters, so
  // it meets the length limit instead.
  std::string twentyOne = "G01";
  for (int i = 0; i < 20; ++i)
    twentyOne += " X1";
  const std::string longLine = "G01 X1 " + std::string(300, 'F');
  EXPECT_EQ(Transformed(kNone, R, {twentyOne, longLine}), (V{twentyOne, longLine}));
}

TEST_F(GCodeTransformTest, MovesCopiedUnturnedAreListedWithTheirReason) {
  std::string manyWords = "G01 X1 Y1";
  for (int i = 0; i < 25; ++i)
    manyWords += " F1";
  const std::string longComment = "G01 X1 Y1 ;" + std::string(300, 'c');
  const std::string longNoMove = "M03 S1000 ;" + std::string(300, 'c');
  TGCodeTransform t;
  // Three of these six lines are listed. The long M03 line is over the length limit too, but it
  // holds no move, so nothing was left unturned. The long G01 line is listed although its excess
  // is all comment. The indexes count input lines from 0.
  t.GCode() = {"G01 X1 Y1", manyWords, longNoMove, longComment, "G00 X1.2.3", "G17"};
  t.Transform();
  EXPECT_EQ(t.OutList(),
            (V{"G01 X1.0 Y-1.0", manyWords, longNoMove, longComment, "G00 X1.2.3", "G17"}));
  ASSERT_EQ(t.Unturned().size(), 3u);
  EXPECT_EQ(t.Unturned()[0].index, 1u);
  EXPECT_EQ(t.Unturned()[0].reason, TUnturnedReason::TooManyWords);
  EXPECT_EQ(t.Unturned()[1].index, 3u);
  EXPECT_EQ(t.Unturned()[1].reason, TUnturnedReason::TooLong);
  EXPECT_EQ(t.Unturned()[2].index, 4u);
  EXPECT_EQ(t.Unturned()[2].reason, TUnturnedReason::Unreadable);
  // A fresh run starts with an empty list.
  t.GCode() = {"G01 X1 Y1"};
  t.Transform();
  EXPECT_TRUE(t.Unturned().empty());
}

TEST_F(GCodeTransformTest, ProgressComesEveryThousandLinesWithAPause) {
  TGCodeTransform t;
  t.GCode() = V(2500, "G01 X1");
  std::vector<double> positions;
  t.SetOnLinePos([&](double p) { positions.push_back(p); });
  const uint64_t start = clock.TickCount();
  t.Transform();
  EXPECT_EQ(positions, (std::vector<double>{0, 40, 80, 100}));
  EXPECT_EQ(clock.TickCount() - start, 30u);
  // An empty program reports only its end.
  positions.clear();
  t.GCode().clear();
  t.Transform();
  EXPECT_EQ(positions, (std::vector<double>{100}));
  EXPECT_TRUE(t.OutList().empty());
}

TEST_F(GCodeTransformTest, SettingsRoundTripAndBadRotationsFallBack) {
  platform::IniFile ini;
  TGCodeTransform t;
  t.SetShift(core::TCVector(1, 2, 3, 4));
  t.SetRotation(TRotation::rt180);
  t.SetInFileName("in.cnc");
  t.SetOutFileName("out.cnc");
  t.WriteIni(ini);
  EXPECT_EQ(ini.ReadString("Settings", "Shifta", ""), "4");
  EXPECT_EQ(ini.ReadInteger("Settings", "Rotation", -1), 2);
  TGCodeTransform back;
  back.ReadIni(ini);
  EXPECT_EQ(back.Shift().z(), 3);
  EXPECT_EQ(back.Rotation(), TRotation::rt180);
  EXPECT_EQ(back.InFileName(), "in.cnc");
  EXPECT_EQ(back.OutFileName(), "out.cnc");
  // No rotation has the number 7. Reading it gives rtRight, not the rt180 that this object still
  // held from the first read.
  ini.WriteInteger("Settings", "Rotation", 7);
  back.ReadIni(ini);
  EXPECT_EQ(back.Rotation(), TRotation::rtRight);
  EXPECT_STREQ(RotationName(TRotation::rtLeft), "rtLeft");
}

TEST_F(GCodeTransformTest, FilesAreReadAndWrittenOrRaise) {
  test::TempDir dir;
  TGCodeTransform t;
  test::WriteText(dir / "in.cnc", "G01 X10 Y5\r\nM30\r\n");
  EXPECT_TRUE(t.LoadFile((dir / "in.cnc").string()));
  t.Transform();
  EXPECT_TRUE(t.SaveToFile((dir / "out.cnc").string()));
  // The input has CR LF line ends; the output is written with plain LF.
  EXPECT_EQ(test::ReadText(dir / "out.cnc"), "G01 X5.0 Y-10.0\nM30\n");
  EXPECT_THROW(t.LoadFile((dir / "missing.cnc").string()), platform::EStreamError);
  // The failed load also drops the program read earlier, so no old lines are left to be
  // transformed by mistake.
  EXPECT_TRUE(t.GCode().empty());
  // The directory "no" does not exist, and saving raises instead of creating it.
  EXPECT_THROW(t.SaveToFile((dir / "no" / "out.cnc").string()), platform::EStreamError);
}

}  // namespace
}  // namespace nelvo::import
