/*
 * Checks a path builder that turns line and arc calls into move objects. Each call appends one
 * move to the builder's own list, starts it where the last one ended, advances LastVec and, if a
 * logger was given, writes one log line. One table of calls drives a test with a logger and a test
 * without. The remaining tests follow the list's life: Copy moves its contents to a receiver, Done
 * releases what is left, and later calls are refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "interpreter/ListContainer.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"

namespace nelvo::interp {
namespace {

using core::TCncKind;

// One builder call from a start point: the move it makes, where the
// builder stands afterwards and the line it logs.
struct MoveCase {
  const char* what;
  TCVector start;
  // Runs on a builder that already stands at start, so the call itself gives only the target.
  std::function<void(TListContainer&)> call;
  TCncKind kind;
  TCVector end;
  // Compared as a whole, so blanks count: the rapid move that goes nowhere ends in a blank, the
  // feed move that goes nowhere does not.
  std::string line;
};

std::vector<MoveCase> MoveCases() {
  return {
      {"feed line in x", TCVector(0, 0, 0), [](TListContainer& b) { b.LineTo(1, 0, 0, 7, 1); },
       TCncKind::ExG01, TCVector(1, 0, 0), "G01 line P1.x: 0 P2.x: 1"},
      {"rapid to where it stands", TCVector(0, 0, 0),
       [](TListContainer& b) { b.LineTo(TCVector(0, 0, 0), 7, 0); }, TCncKind::ExG00,
       TCVector(0, 0, 0), "G00 line "},
      {"feed line to where it stands", TCVector(2, 3, 4),
       [](TListContainer& b) { b.LineTo(2, 3, 4, 7, 5); }, TCncKind::ExG01, TCVector(2, 3, 4),
       "G01 line"},
      {"vertical move keeps x, y and a", TCVector(0, 0, 0, 7),
       [](TListContainer& b) { b.LineToZ(-2.5, 7, 1); }, TCncKind::ExG01, TCVector(0, 0, -2.5, 7),
       "G01 line P1.z: 0 P2.z: -2.5"},
      {"point form keeps a, old values before new", TCVector(0, 0, 0, 9),
       [](TListContainer& b) { b.LineTo(1, 2, 3, 7, 1); }, TCncKind::ExG01, TCVector(1, 2, 3, 9),
       "G01 line P1.x: 0 P1.y: 0 P1.z: 0 P2.x: 1 P2.y: 2 P2.z: 3"},
      {"vector form takes a, which the line leaves out", TCVector(0, 0, 0, 0),
       [](TListContainer& b) { b.LineTo(TCVector(0, 0, 0, 5), 7, 1); }, TCncKind::ExG01,
       TCVector(0, 0, 0, 5), "G01 line"},
      {"clockwise arc", TCVector(1, 0, 0),
       [](TListContainer& b) { b.CircleTo(TCVector(0.5, 0, 0), TCVector(0, 0, 0), 7, 2); },
       TCncKind::ExG02, TCVector(0, 0, 0), "G02 Circle  P1.x: 1 P2.x: 0 Mx: 0.5 My: 0"},
      {"counter-clockwise arc", TCVector(1, 0, 0),
       [](TListContainer& b) { b.CircleTo(TCVector(0.5, 0, 0), TCVector(0, 0, 0), 7, 3); },
       TCncKind::ExG03, TCVector(0, 0, 0), "G03 Circle  P1.x: 1 P2.x: 0 Mx: 0.5 My: 0"},
      // Any type but 3 makes a clockwise arc, and the line names what was made.
      {"arc of another type", TCVector(1, 0, 0),
       [](TListContainer& b) { b.CircleTo(TCVector(0.5, -2, 0), TCVector(0, 0, 0), 7, 5); },
       TCncKind::ExG02, TCVector(0, 0, 0), "G02 Circle  P1.x: 1 P2.x: 0 Mx: 0.5 My: -2"},
      {"numbers in the general format", TCVector(0, 0, 0),
       [](TListContainer& b) { b.LineTo(0.1, 1e-5, -1234567.891, 7, 1); }, TCncKind::ExG01,
       TCVector(0.1, 1e-5, -1234567.891),
       "G01 line P1.x: 0 P1.y: 0 P1.z: 0 P2.x: 0.1 P2.y: 1E-5 P2.z: -1234567.891"},
  };
}

// Compares exactly, without a tolerance, and includes a, so a move that loses the fourth axis
// fails even though the log never shows it.
void ExpectPoint(const TCVector& actual, const TCVector& expected) {
  EXPECT_EQ(actual.x(), expected.x());
  EXPECT_EQ(actual.y(), expected.y());
  EXPECT_EQ(actual.z(), expected.z());
  EXPECT_EQ(actual.a(), expected.a());
}

TEST(ListContainerTest, EachCallMakesOneMoveAndLogsIt) {
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(c.what);
    core::TMessageLogger log;
    TListContainer builder(c.start, &log);
    c.call(builder);
    // Must stop the test on a mismatch, since front() on an empty list is undefined.
    ASSERT_EQ(builder.List->size(), 1u);
    const core::TCncBase& move = *builder.List->front();
    EXPECT_EQ(move.kind(), c.kind);
    ExpectPoint(*move.mP1, c.start);
    ExpectPoint(*move.mP2, c.end);
    ExpectPoint(builder.LastVec, c.end);
    // A move made by the builder keeps -1 in both fields.
    EXPECT_EQ(move.mN, -1);
    EXPECT_EQ(move.mPL, -1);
    // Stops before item 0 is read from an empty log.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.GetItemText(0), c.line);
    EXPECT_EQ(log.WarningCount() + log.ErrorCount(), 0);
  }
}

TEST(ListContainerTest, WithoutALogTheSameMovesAreMade) {
  for (const MoveCase& c : MoveCases()) {
    SCOPED_TRACE(c.what);
    TListContainer builder(c.start, nullptr);
    c.call(builder);
    ASSERT_EQ(builder.List->size(), 1u);
    EXPECT_EQ(builder.List->front()->kind(), c.kind);
    ExpectPoint(*builder.List->front()->mP2, c.end);
  }
}

// Both ends lie 0.5 from the centre at x 0.5, so this is a true half circle, at a z of -1
// throughout. ExactCast is checked for null before mM is read.
TEST(ListContainerTest, ArcsRunAroundTheirCentre) {
  TListContainer builder(TCVector(1, 0, -1), nullptr);
  builder.CircleTo(TCVector(0.5, 0, -1), TCVector(0, 0, -1), 0, 3);
  const auto* arc = core::ExactCast<core::TCncExG03>(builder.List->front().get());
  ASSERT_NE(arc, nullptr);
  ExpectPoint(*arc->mM, TCVector(0.5, 0, -1));
}

TEST(ListContainerTest, LinesUseAPointWhateverTheProcessSeparator) {
  platform::SetDecimalSeparator(',');
  core::TMessageLogger log;
  TListContainer builder(TCVector(0, 0, 0), &log);
  builder.LineTo(-2.5, 0, 0, 0, 1);
  // The separator is process-wide, so it goes back to a point before anything is checked;
  // otherwise later tests would run with a comma.
  platform::SetDecimalSeparator('.');
  EXPECT_EQ(log.GetItemText(0), "G01 line P1.x: 0 P2.x: -2.5");
}

TEST(ListContainerTest, PointTexts) {
  // The z values of 9 are there to show up if z ever enters these texts.
  EXPECT_EQ(MS(TCVector(1, 2, 9), TCVector(3, 4, 9)), "  P1.x: 1 P1.y: 2  P2.x: 3 P2.y: 4");
  EXPECT_EQ(sc(TCVector(1, 2, 9)), "  P1.x: 1 P1.y: 2");
  EXPECT_EQ(sc(TCVector(-0.25, 1e20, 0)), "  P1.x: -0.25 P1.y: 1E20");
}

TEST(ListContainerTest, CopyHandsTheMovesOverOnce) {
  TListContainer builder(TCVector(0, 0, 0), nullptr);
  builder.LineTo(1, 0, 0, 0, 1);
  builder.LineTo(1, 1, 0, 0, 0);
  builder.LineToZ(-1, 0, 1);
  // Taken before the handover: finding the same address in the receiver proves that the object
  // itself moved and was not cloned.
  const core::TCncBase* first = builder.List->front().get();
  TCncObjectList receiver;
  // The receiver starts with one move to show that Copy appends behind existing contents.
  receiver.push_back(std::make_unique<core::TCncExG01>(TCVector(5, 5, 5), TCVector(6, 6, 6)));
  builder.Copy(receiver);
  ASSERT_EQ(receiver.size(), 4u);
  EXPECT_EQ(receiver[1].get(), first);
  EXPECT_EQ(receiver[2]->kind(), TCncKind::ExG00);
  EXPECT_EQ(receiver[3]->mP2->z(), -1);
  EXPECT_TRUE(builder.List->empty());

  TCncObjectList second;
  // The builder's list is empty by now, so a second Copy adds nothing instead of handing out the
  // same moves again.
  builder.Copy(second);
  EXPECT_TRUE(second.empty());
  // The builder goes on from where it stood; only the new move follows.
  builder.LineTo(0, 0, 0, 0, 1);
  builder.Copy(second);
  ASSERT_EQ(second.size(), 1u);
  // The three moves ended at (1,0,0), (1,1,0) and (1,1,-1); handing them over did not reset that
  // position.
  ExpectPoint(*second[0]->mP1, TCVector(1, 1, -1));
}

TEST(ListContainerTest, DoneFreesWhatWasNotHandedOver) {
  TListContainer builder(TCVector(0, 0, 0), nullptr);
  builder.LineTo(1, 0, 0, 0, 1);
  builder.Done();
  // Done removes the list itself, not just its contents. LastVec survives, Copy becomes a no-op,
  // and a further move throws.
  EXPECT_FALSE(builder.List.has_value());
  ExpectPoint(builder.LastVec, TCVector(1, 0, 0));
  TCncObjectList receiver;
  builder.Copy(receiver);
  EXPECT_TRUE(receiver.empty());
  EXPECT_THAT([&] { builder.LineToZ(5, 0, 1); },
              testing::ThrowsMessage<platform::Exception>(testing::StrEq("Path builder is done")));
  // A builder freed with moves in it frees them (AddressSanitizer checks).
  TListContainer dropped(TCVector(0, 0, 0), nullptr);
  dropped.LineTo(1, 0, 0, 0, 1);
}

TEST(ListContainerTest, AMissingStartPointIsRefused) {
  // A typed null pointer selects the constructor that takes the start point by address.
  const TCVector* none = nullptr;
  EXPECT_THAT([&] { TListContainer builder(none, nullptr); },
              testing::ThrowsMessage<platform::Exception>(testing::StrEq("mv is nil")));
  // Declared before the builder, which keeps their addresses, so they are destroyed after it.
  TCLayer g00, g01;
  TListContainer builder(TCVector(0, 0, 0), nullptr);
  builder.SeTCLayer(&g00, &g01);
  EXPECT_EQ(builder.mLayer_G00, &g00);
  EXPECT_EQ(builder.mLayer_G01, &g01);
}

}  // namespace
}  // namespace nelvo::interp
