/*
 * Checks radius compensation of small contours against offset paths worked out by hand. A typical
 * test draws a contour with TContourSketch, lets RunOffset choose the closed or the open builder,
 * and compares the path in x and y through ExpectPath; heights, block numbers and log entries are
 * then read from the objects themselves. Tests that need a particular builder, a path already
 * filled, debugging or a null log call the builders directly. Mode 41 puts the tool left of the
 * direction of travel and mode 42 right of it, so a counter-clockwise contour has the tool inside
 * under 41.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ContourProbe.h"
#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "interpreter/ClosedContourProcessing.h"
#include "interpreter/OpenContourProcessing.h"
#include "platform/Exceptions.h"

namespace nelvo::interp {
namespace {

using core::TCncKind;
using probe::TContourSketch;
using probe::TOffsetRun;

using probe::ExpectPath;
using probe::G01;
using probe::G02;
using probe::G03;
using probe::Move;

// The square runs counter-clockwise, so each offset line lies 1 further in and is cut where it
// meets its neighbour: y = 1 meets x = 9 at (9, 1). The contour is closed, so the first line's
// start is cut as well, to (1, 1) and not (0, 1).
TEST(ContourOffsetTest, SquareWithTheToolInsideCutsEveryCorner) {
  const TContourSketch square =
      TContourSketch(0, 0).Line(10, 0).Line(10, 10).Line(0, 10).Line(0, 0);
  TOffsetRun run;
  probe::RunOffset(square, 41, 1, run);
  ExpectPath(run.path, {G01(1, 1, 9, 1), G01(9, 1, 9, 9), G01(9, 9, 1, 9), G01(1, 9, 1, 1)});
  // Inside corners add no objects, so path element i still stands for contour element i and the
  // numbers compare by index.
  for (size_t i = 0; i < run.path.size(); ++i) {
    EXPECT_EQ(run.path[i]->mN, square.List()[i]->mN);
    EXPECT_EQ(run.path[i]->mPL, square.List()[i]->mPL);
  }
  EXPECT_EQ(run.log.Count(), 0);
}

// Run clockwise, the square has the tool outside under mode 41. The offset lines no longer meet,
// so an arc of radius 1 about each corner joins them, the last one about (0, 0) to close the path.
TEST(ContourOffsetTest, SquareWithTheToolOutsideRoundsEveryCorner) {
  const TContourSketch square =
      TContourSketch(0, 0).Line(0, 10).Line(10, 10).Line(10, 0).Line(0, 0);
  TOffsetRun run;
  probe::RunOffset(square, 41, 1, run);
  ExpectPath(run.path, {G01(-1, 0, -1, 10), G02(-1, 10, 0, 11, 0, 10), G01(0, 11, 10, 11),
                        G02(10, 11, 11, 10, 10, 10), G01(11, 10, 11, 0), G02(11, 0, 10, -1, 10, 0),
                        G01(10, -1, 0, -1), G02(0, -1, -1, 0, 0, 0)});
  // A corner arc stands for the element before its corner.
  for (size_t i = 0; i < run.path.size(); ++i) {
    // Lines and corner arcs alternate, so i / 2 finds the contour element: entries 0 and 1 belong
    // to element 0, and entry 7, the arc about (0, 0), to element 3.
    EXPECT_EQ(run.path[i]->mPL, square.List()[i / 2]->mPL);
    EXPECT_EQ(run.path[i]->mN, square.List()[i / 2]->mN);
  }
}

// A single line is not closed, so this goes through the open builder. Its ends have no neighbour
// to be cut against and move square to the line: heading along +x, left is +y and right is -y.
TEST(ContourOffsetTest, OpenLineIsMovedToTheToolSide) {
  const TContourSketch line = TContourSketch(0, 0).Line(10, 0);
  TOffsetRun left;
  probe::RunOffset(line, 41, 2, left);
  ExpectPath(left.path, {G01(0, 2, 10, 2)});
  TOffsetRun right;
  probe::RunOffset(line, 42, 2, right);
  ExpectPath(right.path, {G01(0, -2, 10, -2)});
}

TEST(ContourOffsetTest, WordsStayInPlaceAndPlungesRunAtTheOffsetPoint) {
  // A rapid approach in z, the plunge, two lines with a feed word between
  // them, the lift. The vertical moves run at the offset point, the rapid
  // one as a rapid: at its programmed point the tool would cross the
  // contour sideways by r.
  const TContourSketch contour =
      TContourSketch(0, 0, 5).RapidZ(1).LineZ(-1).Line(10, 0).Feed(300).Line(10, 10).LineZ(5);
  TOffsetRun run;
  probe::RunOffset(contour, 41, 1, run);
  // At the corner (10, 0) the lines y = 1 and x = 9 meet at (9, 1). No x/y travel follows the
  // second line, so it ends square to the programmed end, at (9, 10), and the lift stays there.
  ExpectPath(run.path, {{TCncKind::ExG00, 0, 1, 0, 1},
                        G01(0, 1, 0, 1),
                        G01(0, 1, 9, 1),
                        {TCncKind::F, 0, 0, 0, 0},
                        G01(9, 1, 9, 10),
                        G01(9, 10, 9, 10)});
  // The size check inside ExpectPath leaves only that helper when it fails, so it is repeated
  // before the path is indexed. The heights need their own checks because ExpectPath ignores z.
  ASSERT_EQ(run.path.size(), 6u);
  EXPECT_EQ(run.path[0]->mP1->z(), 5);
  EXPECT_EQ(run.path[0]->mP2->z(), 1);
  EXPECT_EQ(run.path[1]->mP2->z(), -1);
  EXPECT_EQ(run.path[5]->mP2->z(), 5);
  EXPECT_EQ(core::ExactCast<core::TCncF>(run.path[3].get())->mValue, 300);
  EXPECT_EQ(run.path[3]->mPL, contour.List()[3]->mPL);
}

// Both builders are called directly: the sketch counts as closed, its trailing rapid being passed
// over, so RunOffset would pick the closed one alone. Under mode 40 each object, words and z moves
// included, must come back in the same order.
TEST(ContourOffsetTest, ModeFortyClonesEveryObject) {
  const TContourSketch contour = TContourSketch(0, 0, 5)
                                     .Feed(100)
                                     .LineZ(0)
                                     .Line(10, 0)
                                     .Ccw(10, 10, 10, 5)
                                     .Cw(0, 0, 5, 5)
                                     .Rapid(0, 5);
  for (const bool closedBuilder : {false, true}) {
    TCncObjectList path;
    core::TMessageLogger log;
    TCVector dummy;
    if (closedBuilder) {
      TClosedContourProcessing(path, &log)
          .CalcClosedPathForNelvoDesk(contour.List(), path, 1, 40, dummy, dummy, dummy, dummy);
    } else {
      TOpenContourProcessing(path, &log)
          .CalcOpenPathForNelvoDesk(contour.List(), path, 1, 40, dummy, dummy, dummy, dummy);
    }
    ASSERT_EQ(path.size(), contour.List().size());
    for (size_t i = 0; i < path.size(); ++i) {
      const TCncBase& copy = *path[i];
      const TCncBase& source = *contour.List()[i];
      SCOPED_TRACE(testing::Message() << "object " << i);
      // Path and sketch each own their objects, so a copy has to be a separate one.
      EXPECT_NE(&copy, &source);
      EXPECT_EQ(copy.kind(), source.kind());
      EXPECT_EQ(copy.mN, source.mN);
      EXPECT_EQ(copy.mPL, source.mPL);
      // The feed word has no end points to compare. A tolerance of 0 asks for the same
      // coordinates, not merely close ones.
      if (source.mP1 != nullptr) {
        EXPECT_TRUE(copy.mP1->Equal(*source.mP1, 0));
        EXPECT_TRUE(copy.mP2->Equal(*source.mP2, 0));
      }
    }
    EXPECT_EQ(log.Count(), 0);
  }
}

// The one sharp corner is at (0, 10), where the heading changes from -x to -y. That is a left
// turn, so mode 41 has the tool inside it and mode 42 outside, and both ways of joining elements
// are checked for their numbers.
TEST(ContourOffsetTest, EveryCreatedObjectCarriesItsElementsBlockAndLine) {
  const TContourSketch contour = TContourSketch(0, 0, 5)
                                     .LineZ(0)
                                     .Line(10, 0)
                                     .Ccw(10, 10, 10, 5)
                                     .Line(0, 10)
                                     .Cw(-10, 10, -5, 10)
                                     .LineZ(5);
  for (const uint8_t mode : {41, 42}) {
    TOffsetRun run;
    probe::RunOffset(contour, mode, 1, run);
    ASSERT_FALSE(run.path.empty());
    for (const auto& El : run.path) {
      // Block numbers are 100 + 10 x line, so a pair from two elements shows.
      EXPECT_EQ(El->mN, 100 + 10 * El->mPL) << "mode " << int(mode);
      // The equation above also holds for negative lines, such as line -1 with block 90, so the
      // sign is checked separately.
      EXPECT_GE(El->mPL, 0);
    }
    EXPECT_EQ(probe::CheckOffsetPath(contour, run.path, 1), "") << "mode " << int(mode);
    EXPECT_EQ(run.log.Count(), 0) << probe::LogText(run.log);
  }
}

// One element alone never counts as closed, so a lone circle goes through the open builder
// although it ends where it starts. Counter-clockwise, left is inside: radius 10 becomes 9 under
// mode 41 and 11 under mode 42.
TEST(ContourOffsetTest, LoneFullCircleIsOffsetByAFullTurn) {
  const TContourSketch circle = TContourSketch(10, 0).Ccw(10, 0, 0, 0);
  TOffsetRun inside;
  probe::RunOffset(circle, 41, 1, inside);
  ExpectPath(inside.path, {G03(9, 0, 9, 0, 0, 0)});
  TOffsetRun outside;
  probe::RunOffset(circle, 42, 1, outside);
  ExpectPath(outside.path, {G03(11, 0, 11, 0, 0, 0)});
  // Ends apart by less than 0.001 still make one full turn, closed exactly.
  const TContourSketch nearly = TContourSketch(10, 0).Cw(10, 0.0004, 0, 0);
  TOffsetRun run;
  probe::RunOffset(nearly, 41, 1, run);
  ASSERT_EQ(run.path.size(), 1u);
  EXPECT_EQ(run.path[0]->kind(), TCncKind::ExG02);
  EXPECT_TRUE(run.path[0]->mP2->Equal(*run.path[0]->mP1, 0));
  EXPECT_NEAR(run.path[0]->mP1->x(), 11, 1e-6);
}

// The line moves to y = 1 and the circle shrinks to radius 9; they meet where x * x + 1 = 81, at x
// = sqrt(80), about 8.944. The arc starts there and ends at (9, 0), on the ray of the programmed
// end, so it makes a little less than a full turn.
TEST(ContourOffsetTest, FullCircleAfterALeadIn) {
  const TContourSketch contour = TContourSketch(0, 0).Line(10, 0).Ccw(10, 0, 0, 0);
  TOffsetRun run;
  probe::RunOffset(contour, 41, 1, run);
  ExpectPath(run.path, {G01(0, 1, std::sqrt(80.0), 1), G03(std::sqrt(80.0), 1, 9, 0, 0, 0)});
  EXPECT_EQ(run.log.Count(), 0);
}

TEST(ContourOffsetTest, FullCircleAfterAPlunge) {
  // The plunge and the circle meet, so the node counts as closed.
  const TContourSketch contour = TContourSketch(10, 0, 5).LineZ(0).Ccw(10, 0, 0, 0);
  ASSERT_TRUE(contour.Closed());
  TOffsetRun run;
  ASSERT_NO_THROW(probe::RunOffset(contour, 41, 1, run));
  // The plunge has no direction of its own in x/y, so it runs at the offset start of the circle,
  // (9, 0).
  ExpectPath(run.path, {G01(9, 0, 9, 0), G03(9, 0, 9, 0, 0, 0)});
  EXPECT_EQ(run.path[0]->mP1->z(), 5);
  EXPECT_EQ(run.path[0]->mP2->z(), 0);
  EXPECT_EQ(run.log.Count(), 0);
}

// Plunge and lift share the point (3, 4), so Closed() holds for the sketch and the closed builder
// runs. Without travel in x/y there is no left or right to move to, and the moves stay where they
// were programmed.
TEST(ContourOffsetTest, NodeThatNeitherClosesNorMovesIsCloned) {
  const TContourSketch contour = TContourSketch(3, 4, 5).LineZ(0).Feed(200).LineZ(5);
  TOffsetRun run;
  probe::RunOffset(contour, 42, 1, run);
  ExpectPath(run.path, {G01(3, 4, 3, 4), {TCncKind::F, 0, 0, 0, 0}, G01(3, 4, 3, 4)});
}

// Both contours begin their x/y travel with a rapid. The path already holds one word and must
// still hold just that one afterwards, although each contour opens with a feed word that could
// have been copied before the rapid was reached.
TEST(ContourOffsetTest, FirstMovingRapidRaisesBeforeAnythingIsAppended) {
  const TContourSketch open = TContourSketch(0, 0).Feed(100).Rapid(10, 0).Line(20, 0);
  // Closed, with the rapid in its closing corner.
  const TContourSketch closed = TContourSketch(0, 0).Feed(100).Rapid(10, 0).Line(10, 10).Line(0, 0);
  ASSERT_TRUE(closed.Closed());
  for (const TContourSketch* contour : {&open, &closed}) {
    TCncObjectList path;
    path.push_back(std::make_unique<core::TCncF>(1, 1, "F", 50));
    core::TMessageLogger log;
    // The closed builder offers the open calculation too, so one type serves both contours.
    TClosedContourProcessing builder(path, &log);
    TCVector dummy;
    try {
      if (contour == &open) {
        builder.CalcOpenPathForNelvoDesk(contour->List(), path, 1, 41, dummy, dummy, dummy, dummy);
      } else {
        builder.CalcClosedPathForNelvoDesk(contour->List(), path, 1, 41, dummy, dummy, dummy,
                                           dummy);
      }
      ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), "Unkown geometry forh path calculation");
    }
    EXPECT_EQ(path.size(), 1u);
    EXPECT_EQ(log.Count(), 0);
  }
}

// A rapid that comes after a line does not raise, unlike one that opens the travel: it ends the
// build with error 843 in the log, here among the debugging texts.
TEST(ContourOffsetTest, DiagnosticsOnlyWhileDebugging) {
  const TContourSketch contour = TContourSketch(0, 0, 5).LineZ(0).Line(10, 0).Rapid(20, 0);
  {
    TOffsetRun run;
    // RunOffset is no use here, because debugging has to be switched on between construction and
    // calculation.
    TOpenContourProcessing builder(run.path, &run.log);
    EXPECT_FALSE(builder.DebugEnabled());
    builder.SetDebugEnabled(true);
    TCVector dummy;
    builder.CalcOpenPathForNelvoDesk(contour.List(), run.path, 1, 41, dummy, dummy, dummy, dummy);
    ASSERT_EQ(run.log.Count(), 3);
    EXPECT_EQ(run.log.GetItemText(0),
              "G01 move in z ignored " + std::to_string(contour.List()[0]->ObjectID()));
    EXPECT_EQ(run.log.GetItemText(1), "Unknown command in calc open path");
    EXPECT_EQ(run.log.Items(2)->mErrorNo, 843);
  }
  {
    const TContourSketch closed =
        TContourSketch(0, 0).Feed(100).Line(10, 0).Rapid(10, 10).Line(0, 10).Line(0, 0);
    TOffsetRun run;
    TClosedContourProcessing builder(run.path, &run.log);
    builder.SetDebugEnabled(true);
    TCVector dummy;
    builder.CalcClosedPathForNelvoDesk(closed.List(), run.path, 1, 41, dummy, dummy, dummy, dummy);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < run.log.Count(); ++i) {
      texts.push_back(run.log.GetItemText(i));
    }
    const std::vector<std::string> expected = {
        "--------------------- start calc closed path --------------------------",
        "Calc Start Point",
        "G01 move in z ignored " + std::to_string(closed.List()[0]->ObjectID()),
        "unknown command in calc open path",
        "Error 00843: Program line 00003: Radius compensation: element cannot be offset, rest of "
        "contour dropped",
        "------------------- end calc closed path -------------------------------",
    };
    // Comparing whole lists checks the order of the entries and that there are no others.
    EXPECT_EQ(texts, expected);
  }
  // Without a log, a diagnostic cannot go anywhere; with debugging off
  // nothing is written and nothing is missed.
  TCncObjectList path;
  // A null log is accepted as long as debugging is off; Debug raises only once it is on.
  TOpenContourProcessing silent(path, nullptr);
  EXPECT_NO_THROW(silent.Debug("text"));
  silent.SetDebugEnabled(true);
  try {
    silent.Debug("text");
    FAIL() << "no exception";
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Errorlist = nil");
  }
}

// Clockwise, left is outside, so radius 10 becomes 11 under mode 41 and 9 under mode 42, while
// mode 40 keeps it. Height and program line must come over from the source circle.
TEST(ContourOffsetTest, ProcessCircleOffsetsOneFullCircle) {
  const TContourSketch circle = TContourSketch(10, 0, -1).Cw(10, 0, 0, 0);
  struct Case {
    uint8_t mode;
    double x;
  };
  for (const Case c : {Case{41, 11}, Case{42, 9}, Case{40, 10}}) {
    TCncObjectList path;
    TClosedContourProcessing builder(path, nullptr);
    EXPECT_EQ(builder.ProcessCircle(*circle.List()[0], path, c.mode, 1), 0);
    ExpectPath(path, {G02(c.x, 0, c.x, 0, 0, 0)});
    EXPECT_EQ(path[0]->mP1->z(), -1);
    EXPECT_EQ(path[0]->mPL, 0);
  }
}

}  // namespace
}  // namespace nelvo::interp
