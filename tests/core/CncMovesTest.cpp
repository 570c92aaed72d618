/*
 * Checks the move objects of the cutting path: listing text, construction, copying, encoded
 * length, timing and the speed profile. Points are given as coordinates or vectors, and a missing
 * point makes the calculations throw. The profile tests follow a fixed order: set speeds,
 * accelerations and feed, call CalcS for the length, then CalcSpeedProfile, which writes its
 * results back into the same move.
 */
#include "core/CncMoves.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace nelvo::core {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

TEST(CncMovesTest, Listing) {
  const TCncExG01 move(12, 3, 1.5, 2, 0, 7, 10, 20, -1, 0);
  EXPECT_EQ(move.GetCommandStr(),
            "Idx: 3 N00012  TCncExG01  X1=00001.50  Y1=00002.00  Z1=00000.00  W1=00001.50  "
            "W1=00007.00  X2=00010.00  Y2=00020.00  Z2=-00001.00  W2=00000.00");
  // With eight arguments the fourth coordinates are left out and print as zero. The numbers are
  // padded to five integer digits but not cut, so 123456.5 keeps six, and 0.005 rounds up to 0.01.
  const TCncExG00 rapid(-1, 0, 0, 0, 0, 0.005, 123456.5, 0);
  EXPECT_EQ(rapid.GetCommandStr(),
            "Idx: 0 N-00001  TCncExG00  X1=00000.00  Y1=00000.00  Z1=00000.00  W1=00000.00  "
            "W1=00000.00  X2=00000.01  Y2=123456.50  Z2=00000.00  W2=00000.00");
}

TEST(CncMovesTest, ListingOfAMoveWithoutEndPointFails) {
  TCncExG01 move(0, 0, 0, 0, 0, 1, 1, 1);
  move.mP2.reset();
  EXPECT_THAT([&] { move.GetCommandStr(); }, ThrowsMessage<platform::Exception>(StrEq("Fehler")));
}

TEST(CncMovesTest, ConstructorsSetPointsNumbersAndHint) {
  const TCVector p1(1, 2, 3, 4);
  const TCVector p2(5, 6, 7, 8);
  // A single leading number goes to mN, and mPL stays at -1.
  const TCncExG00 rapid(3, p1, p2);
  EXPECT_EQ(rapid.mN, 3);
  EXPECT_EQ(rapid.mPL, -1);
  EXPECT_EQ(rapid.Hint(), "TCncExG01");
  EXPECT_EQ(rapid.mP2->a(), 8);
  // The move owns copies of the points, so the caller's vectors may change or go away afterwards.
  EXPECT_NE(rapid.mP1.get(), &p1);

  const TCncExG01 named(1, 2, "Approach", p1, p2);
  EXPECT_EQ(named.Hint(), "Approach");
  const TCncExG01Aux plain(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(plain.mN, -1);
  EXPECT_EQ(plain.mPL, -1);
  EXPECT_EQ(plain.mP1->a(), 0);
  EXPECT_EQ(plain.mP2->z(), 6);
  EXPECT_FALSE(plain.maChanged);
}

TEST(CncMovesTest, CopyCarriesTheBasePartOnly) {
  TCncExG01 move(4, 5, "Cut", TCVector(1, 2, 3, 4), TCVector(5, 6, 7, 8));
  move.mF = 50;
  move.mvII = 20;
  move.msIII = 9;
  move.maChanged = true;
  move.mFlags = sfSpeedRamp;
  // The copy keeps points, hint and flags but starts with zero feed, speeds and path positions, so
  // its profile has to be computed anew.
  const TCncExG01 copy(&move);
  EXPECT_EQ(copy.mF, 0);
  EXPECT_EQ(copy.mvII, 0);
  EXPECT_EQ(copy.msIII, 0);
  EXPECT_FALSE(copy.maChanged);
  EXPECT_EQ(copy.mFlags, sfSpeedRamp);
  EXPECT_EQ(copy.Hint(), "Cut");
  EXPECT_EQ(copy.mP2->y(), 6);
}

// A move along no axis encodes to nothing. Otherwise the length is 3 plus 4 for each axis that
// moves, so two axes give 3 + 8 = 11. A change of 1e-7 on the fourth axis still counts as standing
// still, while 2e-7 on z counts as movement.
TEST(CncMovesTest, EncodedLengthCountsTheMovingAxes) {
  struct Case {
    TCVector end;
    int32_t length;
  } cases[] = {
      {TCVector(0, 0, 0, 0), 0},    {TCVector(0, 1, 0, 2), 11}, {TCVector(1, 0, 0, 0), 7},
      {TCVector(1, 1, 1, 0), 15},   {TCVector(1, 1, 1, 1), 19}, {TCVector(0, 0, 0, 1e-7), 0},
      {TCVector(0, 0, 2e-7, 0), 7},
  };
  const TCVector start(0, 0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(TCncExG01(start, c.end).mGetCommandLen(), c.length);
    EXPECT_EQ(TCncExG01Aux(start, c.end).mGetCommandLen(), c.length);
    EXPECT_EQ(TCncExG00(start, c.end).mGetCommandLen(), c.length);
  }
  // This type reports its full length even when start and end are equal.
  EXPECT_EQ(TCncExG00Aux(start, start).mGetCommandLen(), 21);
}

TEST(CncMovesTest, ExecutionTime) {
  const TCncExG01 move(0, 0, 0, 0, 0, 6, 8, 0);
  // The path is sqrt(36 + 64) = 10 long. ExecutionTime takes the length from the points, as CalcS
  // has not been called here.
  EXPECT_DOUBLE_EQ(move.ExecutionTime(2), 10.0 / 1000 / 2);
  EXPECT_THAT([&] { move.ExecutionTime(0); },
              ThrowsMessage<platform::Exception>(StrEq("Feed value may not be zero")));
}

TEST(CncMovesTest, PathLengthNeedsBothPoints) {
  TCncExG01 move(0, 0, 0, 0, 1, 2, 2, 0);  // length 3 over x, y and z
  move.CalcS();
  EXPECT_DOUBLE_EQ(move.msIII, 3);
  EXPECT_DOUBLE_EQ(move.mGetsIII(), 3);
  move.mP1.reset();
  EXPECT_THAT([&] { move.CalcS(); },
              ThrowsMessage<platform::Exception>(StrEq("Vector not initialized")));
  // The points are checked again although msIII already holds 3 from the earlier CalcS.
  EXPECT_THAT([&] { move.mGetsIII(); },
              ThrowsMessage<platform::Exception>(StrEq("Vector not initialized")));
  EXPECT_THAT([&] { move.mGetCommandLen(); },
              ThrowsMessage<platform::Exception>(StrEq("Vector not initialized")));
}

// length, vI, vIII and F go in: entry speed, wanted exit speed and feed limit. sI is where
// acceleration ends, sII where braking starts, vII the speed between them and vIIIAfter the exit
// speed really reached.
struct ProfileCase {
  const char* name;
  double length, vI, vIII, F;
  double sI, sII, vII, vIIIAfter;
};

// The expected values follow from v² = v0² + 2as with a = 100. In the trapezoid, reaching 20 takes
// 400 / 200 = 2, and braking takes the same, so it starts at 10 - 2 = 8.
TEST(CncMovesTest, SpeedProfile) {
  const ProfileCase cases[] = {
      // Triangle: the curves meet at 5 with sqrt(1000), below F.
      {"triangle", 10, 0, 0, 50, 5, 5, std::sqrt(1000.0), 0},
      // Trapezoid: F is reached after 2 and held until 8.
      {"trapezoid", 10, 0, 0, 20, 2, 8, 20, 0},
      // An exit speed the move cannot reach: accelerate over the whole move.
      {"exit out of reach", 10, 0, 100, 500, 10, 10, std::sqrt(2000.0), std::sqrt(2000.0)},
      // Entry a little too fast (meeting point -0.01): treated as 0.
      {"entry within tolerance", 10, std::sqrt(2004.0), 0, 50, 0, 0, std::sqrt(2004.0), 0},
      // Entry equal to F: no acceleration phase.
      {"cruise from the start", 10, 20, 0, 20, 0, 8, 20, 0},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TCncExG01 move(0, 0, 0, 0, 0, c.length, 0, 0);
    move.mvI = c.vI;
    move.mvIII = c.vIII;
    move.maI = 100;
    // Braking is given as a negative acceleration.
    move.maII = -100;
    move.mF = c.F;
    move.CalcS();
    move.CalcSpeedProfile();
    EXPECT_NEAR(move.msI, c.sI, 1e-9);
    EXPECT_NEAR(move.msII, c.sII, 1e-9);
    EXPECT_NEAR(move.mvII, c.vII, 1e-9);
    // mvIII is input and output: the wanted 100 is lowered to sqrt(2000), the most that 10 units
    // of acceleration allow.
    EXPECT_NEAR(move.mvIII, c.vIIIAfter, 1e-9);
  }
}

// Stopping from 30 at 100 needs 900 / 200 = 4.5, but the move is only 1 long. The meeting point is
// (200 - 900) / 400 = -1.75, far outside the tolerance that accepts -0.01.
TEST(CncMovesTest, SpeedProfileRefusesAnEntryTooFastToBrake) {
  TCncExG01 move(0, 0, 0, 0, 0, 1, 0, 0);
  move.mvI = 30;
  move.maI = 100;
  move.maII = -100;
  move.mF = 50;
  move.CalcS();
  EXPECT_THAT([&] { move.CalcSpeedProfile(); },
              ThrowsMessage<platform::Exception>(
                  StrEq("vStart zu hoch, so schnell kann nicht mehr verzögert werden")));
}

TEST(CncMovesTest, EntrySpeedThatStillBrakesToCruise) {
  TCncExG01 move(0, 0, 0, 0, 0, 10, 0, 0);
  move.mvII = 20;
  move.maII = -100;
  // Works backwards from the cruising speed: 20² plus 2 * 100 * 10 gives the square of the highest
  // entry speed.
  EXPECT_DOUBLE_EQ(move.CalcvEntry(), std::sqrt(400.0 + 2000.0));
}

// The hole starts at the given point with the fourth coordinate set to 0 and ends depth below it:
// 1 - 6 = -5. The depth itself stays a positive distance.
TEST(CncMovesTest, DrilledHole) {
  const TCncZylinder hole(4, 2, TCVector(10, 20, 1, 7), 1.5, 6);
  EXPECT_EQ(hole.Hint(), "TCncExG01");
  EXPECT_EQ(hole.mP1->a(), 0);
  EXPECT_EQ(hole.mP2->x(), 10);
  EXPECT_EQ(hole.mP2->z(), -5);
  EXPECT_DOUBLE_EQ(hole.Depth(), 6);

  TCncZylinder copy(&hole);
  EXPECT_EQ(copy.Radius(), 1.5);
  // Moves the end of the copy to 1 - 2 = -1. The original keeps -5, so the two share no points.
  copy.SetDepth(2);
  EXPECT_EQ(copy.mP2->z(), -1);
  EXPECT_EQ(hole.mP2->z(), -5);
}

}  // namespace
}  // namespace nelvo::core
