/*
 * Checks how the motion words G00 to G03 become move objects. Each test passes program lines to
 * Run and then reads the object list, the current position C0, the auxiliary position mAux and the
 * log. Feed moves and arcs collect inside a contour object, which a rapid move or an auxiliary
 * move closes. Every Run yields fresh objects and a fresh log but starts from the position that C0
 * holds, so tests set C0 first where the start matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using MotionWordsTest = InterpreterTest;

std::string Param(const std::string& info, const std::string& text, const std::string& message,
                  int32_t line = 0) {
  return info + " in program line N 0, text line " + std::to_string(line + 1) + ", command " +
         text + " " + message;
}

void ExpectPoint(const core::TCVector* p, double x, double y, double z, double a) {
  // Stops here on a null point, before it is dereferenced.
  ASSERT_NE(p, nullptr);
  EXPECT_DOUBLE_EQ(p->x(), x);
  EXPECT_DOUBLE_EQ(p->y(), y);
  EXPECT_DOUBLE_EQ(p->z(), z);
  EXPECT_DOUBLE_EQ(p->a(), a);
}

TEST_F(MotionWordsTest, FeedMovesAndTheWordsBetweenThemFormOneContour) {
  // G00 Z5 closes the first contour and stands in the root list by itself; the G02 after it opens
  // the second. M08 does not close a contour but is stored between its moves.
  Run({"G01 X10", "M08", "G01 Y10", "G00 Z5", "G02 X20 I5", "G03 X10 I-5"});
  const std::vector<core::TCncBase*> objects = Objects();
  ASSERT_THAT(Kinds(objects),
              ElementsAre("TGeometry Geometry", "TCncExG00 G00 ", "TGeometry Geometry"));
  auto* first = As<core::TGeometry>(objects[0]);
  EXPECT_THAT(Kinds(first->mGeoList),
              ElementsAre("TCncExG01 N0 G01 geo ", "TCncM Add M08", "TCncExG01 N0 G01 geo "));
  EXPECT_EQ(first->mToolNo, 0);
  auto* second = As<core::TGeometry>(objects[2]);
  EXPECT_THAT(Kinds(second->mGeoList), ElementsAre("TCncExG02 TCncExG02", "TCncExG03 TCncExG03"));
  // Each move starts where the one before ended.
  ExpectPoint(first->mGeoList[2]->mP1.get(), 10, 0, 0, 0);
  ExpectPoint(first->mGeoList[2]->mP2.get(), 10, 10, 0, 0);
  ExpectPoint(objects[1]->mP1.get(), 10, 10, 0, 0);
  ExpectPoint(objects[1]->mP2.get(), 10, 10, 5, 0);
  EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(MotionWordsTest, FeedAndSpeedOfAMoveComeBeforeIt) {
  // F and S stand after X in the text, yet their objects must precede the move for it to run with
  // them. The second line has no N word and its objects still carry 12.
  Run({"N12 G01 X10 F150.7 S1000", "G01 X11 F2.5 S3.5"});
  auto* contour = As<core::TGeometry>(Objects()[0]);
  ASSERT_THAT(Kinds(contour->mGeoList),
              ElementsAre("TCncF N12F", "TCncS N12S", "TCncExG01 N12 G01 geo ", "TCncF N12F",
                          "TCncS N12S", "TCncExG01 N12 G01 geo "));
  EXPECT_EQ(As<core::TCncF>(contour->mGeoList[0].get())->F(), 151);
  EXPECT_EQ(As<core::TCncS>(contour->mGeoList[1].get())->S(), 1000);
  // Halves go to the even count.
  EXPECT_EQ(As<core::TCncF>(contour->mGeoList[3].get())->F(), 2);
  EXPECT_EQ(As<core::TCncS>(contour->mGeoList[4].get())->S(), 4);
  // A move's feed is not the current feed of cycles and shapes.
  EXPECT_EQ(cnc->ModalState().mCurrentFeed, ToolFeed(0));
}

TEST_F(MotionWordsTest, AMovesFeedOutsideSixteenBitsIsRefusedOrClamped) {
  // A negative F or S is dropped, so the first contour entry is the bare move, while a feed that
  // is too large is clamped to 65535. Either way a warning is logged and the move is made.
  Run({"G01 X5 F-100", "G01 X6 F70000 S-1"});
  auto* contour = As<core::TGeometry>(Objects()[0]);
  EXPECT_THAT(Kinds(contour->mGeoList),
              ElementsAre("TCncExG01 N0 G01 geo ", "TCncF N0F", "TCncExG01 N0 G01 geo "));
  EXPECT_EQ(As<core::TCncF>(contour->mGeoList[1].get())->F(), 65535);
  EXPECT_THAT(Log(),
              ElementsAre(Param("Warning", "G01 X5 F-100", "Value out of range F-100"),
                          Param("Warning", "G01 X6 F70000 S-1", "Value out of range F70000", 1),
                          Param("Warning", "G01 X6 F70000 S-1", "Value out of range S-1", 1)));
  EXPECT_DOUBLE_EQ(cnc->C0().x(), 6);
}

TEST_F(MotionWordsTest, ArcCentresAreRelativeToTheStart) {
  struct Case {
    std::string line;
    // The expected centre in absolute coordinates.
    double cx, cy;
  };
  // From the start (0, 10), I5 puts the centre at (5, 10) and J5 at (0, 15). In the G91 row the
  // target is relative too, so X10 Y0 ends at (10, 10).
  const Case cases[] = {
      {"G02 X10 Y10 I5", 5, 10},  // a missing J is an offset of 0
      {"G02 X0 Y20 J5", 0, 15},
      {"G03 X10 Y10 I5 J0", 5, 10},
      {"G91 G02 X10 Y0 I5", 5, 10},
  };
  for (const Case& c : cases) {
    // Set again for every case, because the arc before has moved the position.
    cnc->C0() = core::TCVector(0, 10, 2, 0);
    Run({c.line});
    auto* contour = As<core::TGeometry>(Objects()[0]);
    ASSERT_EQ(contour->mGeoList.size(), 1u) << c.line;
    const auto* arc = static_cast<const core::TCncExG02*>(contour->mGeoList[0].get());
    ExpectPoint(arc->mM.get(), c.cx, c.cy, 2, 0);
    ExpectPoint(arc->mP1.get(), 0, 10, 2, 0);
    EXPECT_THAT(Log(), IsEmpty()) << c.line;
  }
}

TEST_F(MotionWordsTest, AnArcWhoseEndIsOffTheCircleIsMadeAndReported) {
  // The centre is (5, 0) and the radius 5, but the end lies 5.021 from the centre. The error does
  // not suppress the arc, so callers must look at the log as well as the objects.
  Run({"G02 X10.021 I5"});
  auto* contour = As<core::TGeometry>(Objects()[0]);
  EXPECT_EQ(contour->mGeoList.size(), 1u);
  EXPECT_THAT(Log(), ElementsAre(Param("Error", "G02 X10.021 I5",
                                       "Arc end point does not lie on the circle")));
  EXPECT_EQ(Errors(), 1);
  Run({"G03 X10.0199 I5"});
  EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(MotionWordsTest, IncrementalTargetsCountFromTheStartOfTheMove) {
  cnc->C0() = core::TCVector(3, 0, 0, 0);
  // A word given twice on a line counts once, with its last value: x runs 3, 4, 5 and not 3, 5, 6,
  // and y ends at -1. G91 holds for the lines after it.
  Run({"G91", "G01 X1 X1", "G01 X1", "G00 Y-2 Y-1"});
  EXPECT_DOUBLE_EQ(cnc->C0().x(), 5);
  EXPECT_DOUBLE_EQ(cnc->C0().y(), -1);
}

TEST_F(MotionWordsTest, AbsoluteTargetsCountFromTheActiveZeroPoint) {
  Run({"G55", "G01 X10 Z-1", "G01 A5"});
  // Zero point 1 lies at (10, 20, -1, 0); y was not given.
  ExpectPoint(&cnc->C0(), 20, 0, -2, 5);
}

TEST_F(MotionWordsTest, ALineWithAWordThatCannotBeReadMovesNothing) {
  struct Case {
    std::string line;
  };
  // In most rows one word is readable and another is not, such as X10 beside a Y1O written with
  // the letter O. Moving on the readable part alone would lead to a place the program never asked
  // for, so the whole line is dropped, even if only the F is bad.
  const Case cases[] = {{"G01 X10 Y1O"}, {"G00 X10 Y"},  {"G02 X10 I5 J1,2,3"},
                        {"G01 X1e9"},    {"G01 B1 C2x"}, {"G01 X1 Fabc"}};
  for (const Case& c : cases) {
    // Values other than zero in every axis, so that a reset would show as well as a partial move.
    cnc->C0() = core::TCVector(1, 2, 3, 4);
    mAux = core::TCVector(5, 6, 7, 8);
    Run({c.line});
    EXPECT_THAT(Objects(), IsEmpty()) << c.line;
    ExpectPoint(&cnc->C0(), 1, 2, 3, 4);
    ExpectPoint(&mAux, 5, 6, 7, 8);
    EXPECT_EQ(Errors(), 1) << c.line;  // the dropped coordinate words
  }
}

TEST_F(MotionWordsTest, LengthsMustStayBelowTheUnsetMarker) {
  // The limit applies after conversion to millimetres: 39370078 inches are 999999981.2 and pass,
  // one inch more gives 1000000006.6 and is refused. The three objects are two moves and the one
  // for G20.
  Run({"G00 X999999998.9", "G20", "G00 X39370078", "G00 X39370079"});
  EXPECT_EQ(Objects().size(), 3u);
  EXPECT_DOUBLE_EQ(cnc->C0().x(), 39370078 * 25.4);
  EXPECT_EQ(Errors(), 1);
}

TEST_F(MotionWordsTest, AuxiliaryAxes) {
  mAux = core::TCVector(1, 1, 1, 1);
  // B, C, D and E set the four values of mAux in that order. Auxiliary moves go to the root list
  // even as G01, so each of them ends the contour before it.
  Run({"G01 X1", "G00 B5 C6", "G01 X2", "G01 D7 E8 F100", "G01 B5 X10", "G00 Y3 E2"});
  const std::vector<core::TCncBase*> objects = Objects();
  ASSERT_THAT(Kinds(objects),
              ElementsAre("TGeometry Geometry", "TCncExG00Aux G00 aux", "TGeometry Geometry",
                          "TCncExG01Aux G01 aux", "TGeometry Geometry", "TCncExG00 G00 "));
  ExpectPoint(objects[1]->mP1.get(), 1, 1, 1, 1);
  ExpectPoint(objects[1]->mP2.get(), 5, 6, 1, 1);
  ExpectPoint(objects[3]->mP2.get(), 5, 6, 7, 8);  // its F is dropped
  // On a line that mixes both axis groups only the main move is made, but mAux still takes the new
  // value: E2 turns the 8 into 2 without an auxiliary move object.
  ExpectPoint(&mAux, 5, 6, 7, 2);
  ExpectPoint(&cnc->C0(), 10, 3, 0, 0);
  const std::string simultaneous =
      "Simulatneously moving in XYZW-axis as well as in ABCD-axis not supported";
  EXPECT_THAT(Log(), ElementsAre(Param("Warning", "G01 B5 X10", simultaneous, 4),
                                 Param("Warning", "G00 Y3 E2", simultaneous, 5)));
}

TEST_F(MotionWordsTest, AuxiliaryWordsWithoutAnAuxiliaryPositionAreErrors) {
  // Without an auxiliary position each such word is an error, but the X1 on the second line is
  // still carried out.
  cnc->SetC0Aux(nullptr);
  Run({"G00 B5", "G01 X1 C2", "G01 D3"});
  EXPECT_THAT(Kinds(Objects()), ElementsAre("TGeometry Geometry"));
  EXPECT_DOUBLE_EQ(cnc->C0().x(), 1);
  EXPECT_THAT(Log(), ElementsAre(Param("Error", "G00 B5", "C0 aux not defined"),
                                 Param("Error", "G01 X1 C2", "C0 aux not defined", 1),
                                 Param("Error", "G01 D3", "C0 aux not defined", 2)));
}

TEST_F(MotionWordsTest, MoveWordsWithoutParameters) {
  // F is no coordinate, so G01 F100 has no target, and its feed leaves no object either. An M word
  // on such a line is still executed. Only the bare G00 counts as an error; the others are
  // warnings.
  Run({"G00", "G01 F100", "G02", "G03 M03"});
  EXPECT_THAT(Kinds(Objects()), ElementsAre("TCncM Add M03"));
  EXPECT_THAT(Log(), ElementsAre(Param("Error", "G00", "has not enough parameters"),
                                 Param("Warning", "G01 F100", "has not enough parameters", 1),
                                 Param("Warning", "G02", "has not enough parameters", 2),
                                 Param("Warning", "G03 M03", "has not enough parameters", 3)));
}

TEST_F(MotionWordsTest, WithoutContoursFeedMovesGoToTheRootList) {
  // With contours off, the feed still comes directly before its move. The arc runs from (1, 0) to
  // (0, 1) around the origin.
  cnc->SetCreateGeometryClasses(false);
  Run({"G01 X1 F100", "M03", "G03 X0 Y1 I-1"});
  EXPECT_THAT(Kinds(Objects()), ElementsAre("TCncF N0F", "TCncExG01 N0 G01 geo ", "TCncM Add M03",
                                            "TCncExG03 TCncExG03"));
}

TEST_F(MotionWordsTest, AContourKeepsTheModeAndToolItWasOpenedWith) {
  cnc->mSetCurrentTool(4);
  // Unlike M08, M30 closes the contour, so the feed move after it opens a new one.
  Run({"G42", "G01 X1", "M30", "G01 X2"});
  const std::vector<core::TCncBase*> objects = Objects();
  ASSERT_THAT(Kinds(objects), ElementsAre("TCncG Set mode G42", "TGeometry Geometry",
                                          "TCncM Add M30", "TGeometry Geometry"));
  EXPECT_EQ(As<core::TGeometry>(objects[1])->mGMode, 42);
  EXPECT_EQ(As<core::TGeometry>(objects[1])->mToolNo, 4);
  // Counts text lines from 0: the fourth line opened this contour.
  EXPECT_EQ(objects[3]->mPL, 3);
}

}  // namespace
}  // namespace nelvo::interp::test
