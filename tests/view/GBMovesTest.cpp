/*
 * Checks the move elements built on lines and arcs, and the program words that only carry a value.
 * Arcs are split into chords of 10 degrees, and the expected counts, end points and heights follow
 * from that step. The arc constructors taking vectors and those taking nine coordinates behave
 * differently: the first add a zero-length segment and put an arrow on the last one, the second do
 * neither and turn equal ends into a full circle. Storing and reading is checked for the straight
 * moves and for the clockwise arc, and cloning for the auxiliary moves and the words.
 */
#include "view/GBMoves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/BinaryStream.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/view/ElementTestSupport.h"
#include "view/Canvas.h"
#include "view/GBProgramWords.h"
#include "view/Layer.h"

namespace nelvo::view {
namespace {

using test::RecordingCanvas;

double SegmentLength(const TGBLine& s) {
  return std::hypot(s.P2().x() - s.P1().x(), s.P2().y() - s.P1().y(), s.P2().z() - s.P1().z());
}

// Only the last segment of an arc move carries the head.
void ExpectHeadOnLastOnly(const TGBPLine& arc) {
  // The comparison is true for the last index alone, so the loop checks that the flag is set there
  // and absent on all other segments. An empty list passes unchecked, which is why callers test
  // the size first.
  for (size_t i = 0; i < arc.LineList().size(); ++i)
    EXPECT_EQ((arc.LineList()[i]->State() & sfArrow) != 0, i + 1 == arc.LineList().size()) << i;
}

TEST(GBMovesTest, StraightMovesCarryTheArrow) {
  const TProjection projection;
  TLayer layer;
  TGBExG00 rapid(0, 0, 0, 10, 0, 0, &projection, &layer);
  // 0x81 is sfVisible (0x01) together with sfArrow (0x80); the forms taking coordinates, vectors
  // or just a projection must all start with it.
  EXPECT_EQ(rapid.State(), 0x81);
  EXPECT_EQ(rapid.ObjectID(), 102);
  const TGBExG01 feed(TVector(), TVector(1, 1, 1), nullptr, nullptr);
  EXPECT_EQ(feed.State(), 0x81);
  EXPECT_EQ(feed.ObjectID(), 103);
  EXPECT_EQ(TGBExG01(nullptr).State(), 0x81);

  // The arrow head is what Draw makes as a polygon, so clearing the flag must leave the single
  // line and nothing filled.
  rapid.SetState(sfArrow, false);
  Show(rapid);
  RecordingCanvas canvas;
  rapid.Draw(canvas);
  EXPECT_EQ(canvas.Lines().size(), 1u);
  EXPECT_TRUE(canvas.Polygons().empty());
}

TEST(GBMovesTest, ReadingPutsTheRapidArrowBackButKeepsTheFeedState) {
  TGBExG00 rapid(0, 0, 0, 10, 0, 0, nullptr, nullptr);
  TGBExG01 feed(0, 0, 0, 10, 0, 0, nullptr, nullptr);
  rapid.SetState(sfArrow, false);
  feed.SetState(sfArrow, false);
  platform::BinaryReader r0 = AfterId(StoredBytes(rapid));
  // The record was written with the arrow cleared, so the flag seen here can only come from the
  // reading constructor. The feed below takes its state from the record as it is.
  EXPECT_EQ(TGBExG00(r0).State(), sfVisible | sfArrow);
  platform::BinaryReader r1 = AfterId(StoredBytes(feed));
  EXPECT_EQ(TGBExG01(r1).State(), sfVisible);
}

TEST(GBMovesTest, TheVectorClockwiseArcStartsWithAZeroLengthSegment) {
  const TGBExG02 arc(TVector(10, 0, 0), TVector(0, -10, 0), TVector(), nullptr, nullptr);
  EXPECT_EQ(arc.ObjectID(), 104);
  // A quarter turn gives 90 / 10 = 9 chords, and the zero-length one makes 10.
  ASSERT_EQ(arc.LineList().size(), 10u);
  EXPECT_NEAR(SegmentLength(*arc.LineList()[0]), 0, 1e-4);
  ExpectAt(arc.P1(), 10, 0);
  ExpectAt(arc.P2(), 0, -10);
  // Because segment 0 stays at the start angle, segment i ends at -10 * i degrees, so segment 5
  // ends at -50. Without the extra segment it would be -60.
  ExpectAt(arc.LineList()[5]->P2(), 10 * std::cos(-50 * std::numbers::pi / 180),
           10 * std::sin(-50 * std::numbers::pi / 180));
  ExpectHeadOnLastOnly(arc);
}

TEST(GBMovesTest, TheVectorCounterClockwiseArcEndsWithAZeroLengthHead) {
  const TProjection projection;
  TLayer layer;
  TGBExG03 arc(TVector(10, 0, 0), TVector(0, 10, 0), TVector(), &projection, &layer);
  EXPECT_EQ(arc.ObjectID(), 105);
  ASSERT_EQ(arc.LineList().size(), 10u);
  // Here the extra segment sits at the other end, so it is also the one that carries the arrow
  // flag.
  EXPECT_NEAR(SegmentLength(*arc.LineList()[9]), 0, 1e-4);
  ExpectHeadOnLastOnly(arc);
  Show(arc, 10);
  RecordingCanvas canvas;
  arc.Draw(canvas);
  EXPECT_TRUE(canvas.Polygons().empty());  // the flagged segment is too short for a head

  for (const bool clockwise : {true, false}) {
    const TVector p(3, 4, 0);
    std::unique_ptr<TGBArc> same;
    if (clockwise)
      same = std::make_unique<TGBExG02>(p, p, TVector(), nullptr, nullptr);
    else
      same = std::make_unique<TGBExG03>(p, p, TVector(), nullptr, nullptr);
    // Equal ends leave no angle to travel, so only the extra zero-length segment remains. The
    // nine-coordinate constructors treat the same input as a full turn.
    ASSERT_EQ(same->LineList().size(), 1u);
    EXPECT_NEAR(SegmentLength(*same->LineList()[0]), 0, 1e-4);
  }
}

TEST(GBMovesTest, TheNineCoordinateClockwiseArcRunsClockwise) {
  const TGBExG02 arc(10, 0, 0, 0, -10, 0, 0, 0, 0, nullptr, nullptr);
  ExpectAt(arc.P1(), 10, 0);
  ExpectAt(arc.P2(), 0, -10);
  ASSERT_EQ(arc.LineList().size(), 9u);
  // Staying in the quadrant with x >= 0 and y <= 0 proves the direction: going the other way round
  // to (0, -10) would pass through the three other quadrants. The 1e-4 allows for rounding on the
  // axes.
  for (const auto& s : arc.LineList()) {
    for (const TVector* v : {&s->P1(), &s->P2()}) {
      EXPECT_GE(v->x(), -1e-4);
      EXPECT_LE(v->y(), 1e-4);
    }
    EXPECT_EQ(s->State() & sfArrow, 0);
  }
  ExpectAt(arc.LineList()[0]->P1(), 10, 0);
  ExpectAt(arc.LineList()[0]->P2(), 10 * std::cos(-10 * std::numbers::pi / 180),
           10 * std::sin(-10 * std::numbers::pi / 180));

  // Stored and read, it rebuilds the same chords.
  TGBExG02 copy(arc);
  platform::BinaryReader r = AfterId(StoredBytes(copy));
  const TGBExG02 read(r);
  ASSERT_EQ(read.LineList().size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    ExpectAt(read.LineList()[i]->P1(), arc.LineList()[i]->P1().x(), arc.LineList()[i]->P1().y());
    ExpectAt(read.LineList()[i]->P2(), arc.LineList()[i]->P2().x(), arc.LineList()[i]->P2().y());
  }
  ExpectAt(read.P1(), 10, 0);
  ExpectAt(read.P2(), 0, -10);
}

TEST(GBMovesTest, TheNineCoordinateCounterClockwiseArcTakesTheLongWay) {
  const TGBExG03 arc(10, 0, 0, 0, -10, 0, 0, 0, 0, nullptr, nullptr);
  // The counter-clockwise way from 0 to 270 degrees takes 270 / 10 = 27 chords. Segment 17 is the
  // 18th, so it ends at 180 degrees, which is (-10, 0).
  ASSERT_EQ(arc.LineList().size(), 27u);
  ExpectAt(arc.LineList()[17]->P2(), -10, 0);
  ExpectAt(arc.P2(), 0, -10);
  EXPECT_EQ(arc.LineList().back()->State() & sfArrow, 0);
}

TEST(GBMovesTest, EqualEndsOfANineCoordinateMoveMakeTheFullCircle) {
  const TGBExG02 cw(10, 0, 0, 10, 0, 0, 0, 0, 0, nullptr, nullptr);
  const TGBExG03 ccw(10, 0, 0, 10, 0, 0, 0, 0, 0, nullptr, nullptr);
  for (const TGBArc* arc : {static_cast<const TGBArc*>(&cw), static_cast<const TGBArc*>(&ccw)}) {
    // A full turn is 360 / 10 = 36 chords. The end point alone could not tell it from an arc of no
    // length, so the count matters.
    EXPECT_EQ(arc->LineList().size(), 36u);
    ExpectAt(arc->P2(), 10, 0);
  }
  EXPECT_LT(cw.LineList()[0]->P2().y(), 0);  // clockwise: down first
  EXPECT_GT(ccw.LineList()[0]->P2().y(), 0);
}

TEST(GBMovesTest, NineCoordinateHelicesClimbFromTheCentreHeight) {
  // Clockwise from (0, 10, 2) to (10, 0, -1) around (0, 0, 5): the heights
  // run from 5 at P1 to 5 + (-1 - 2) = 2 at P2.
  const TGBExG02 cw(0, 10, 2, 10, 0, -1, 0, 0, 5, nullptr, nullptr);
  ASSERT_EQ(cw.LineList().size(), 9u);
  ExpectAt(cw.P1(), 0, 10, 5);
  ExpectAt(cw.P2(), 10, 0, 2);
  // The height changes evenly with the chords: after 3 of 9 it has fallen by a third of the 3
  // units, from 5 to 4.
  EXPECT_NEAR(cw.LineList()[2]->P2().z(), 4, 1e-5);
  const TGBExG03 ccw(10, 0, 2, 0, 10, -1, 0, 0, 5, nullptr, nullptr);
  ExpectAt(ccw.P1(), 10, 0, 5);
  ExpectAt(ccw.P2(), 0, 10, 2);
}

TEST(GBMovesTest, AuxiliaryMovesAreTheirOwnClasses) {
  const TGBCncExG00Aux rapid(0, 0, 0, 1, 0, 0, nullptr, nullptr);
  const TGBCncExG01Aux feed(TVector(), TVector(1, 0, 0), nullptr, nullptr);
  EXPECT_EQ(rapid.ObjectID(), 114);
  EXPECT_EQ(rapid.State(), 0x81);
  EXPECT_EQ(feed.ObjectID(), 115);
  // The copy has to be of the auxiliary class itself; a plain rapid move would report 102 instead
  // of 114.
  EXPECT_EQ(rapid.clone()->className(), "TGBCncExG00Aux");
  EXPECT_EQ(feed.clone()->ObjectID(), 115);
}

TEST(GBMovesTest, ProgramWordsCarryTheirValueAtTheOriginAndDrawNothing) {
  TGBExCncF feed(1500);
  EXPECT_EQ(feed.Value(), 1500);
  EXPECT_EQ(feed.ObjectID(), 110);
  EXPECT_EQ(feed.State(), sfVisible);
  EXPECT_EQ(feed.Layer(), nullptr);
  EXPECT_EQ(feed.P2().x(), 0);
  RecordingCanvas canvas;
  feed.Draw(canvas);
  EXPECT_TRUE(canvas.calls().empty());
  // The cast to a reference throws if the clone is of another class, so this checks the type as
  // well as the value.
  EXPECT_EQ(dynamic_cast<TGBExCncF&>(*feed.clone()).Value(), 1500);

  // The pairs own their elements and cannot be copied, so a lambda fills the vector in place and
  // returns it, which still lets the result be const.
  const std::vector<std::pair<std::unique_ptr<TGraphBase>, int32_t>> words = [] {
    std::vector<std::pair<std::unique_ptr<TGraphBase>, int32_t>> w;
    w.emplace_back(std::make_unique<TGBExCncG>(1), 106);
    w.emplace_back(std::make_unique<TGBExCncWait>(nullptr), 107);
    w.emplace_back(std::make_unique<TGBExCncM>(3), 108);
    w.emplace_back(std::make_unique<TGBExCncS>(4), 109);
    w.emplace_back(std::make_unique<TGBExCncFAux>(5), 111);
    w.emplace_back(std::make_unique<TGBExCncT>(6), 112);
    w.emplace_back(std::make_unique<TGBExCncW0>(nullptr), 113);
    return w;
  }();
  for (const auto& [word, id] : words) {
    EXPECT_EQ(word->ObjectID(), id);
    // Copying must keep the class of the word, since the id is what tells one word from another.
    EXPECT_EQ(word->clone()->ObjectID(), id);
  }
}

}  // namespace
}  // namespace nelvo::view
