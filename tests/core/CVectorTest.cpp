/*
 * Tests the four-axis vector behind the positions: construction, arithmetic, comparisons, angles
 * and storage in ini files. Coordinates after the fourth are accepted by the longer argument lists
 * and dropped. Angles are in degrees, counter-clockwise from the x axis. A null vector raises a
 * fixed text in some methods and is ignored in others, so the two groups have separate tests. Most
 * results are compared axis by axis through expectAxes.
 */
#include "core/CVector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace nelvo::core {
namespace {

using platform::Exception;
using testing::StrEq;
using testing::ThrowsMessage;

// The comparison allows a few units in the last place, which absorbs rounding. A failure is
// reported at a line in here, not at the caller's.
void expectAxes(const TCVector& v, double x, double y, double z, double a) {
  EXPECT_DOUBLE_EQ(v.x(), x);
  EXPECT_DOUBLE_EQ(v.y(), y);
  EXPECT_DOUBLE_EQ(v.z(), z);
  EXPECT_DOUBLE_EQ(v.a(), a);
}

TEST(CVectorTest, ConstructorsFillFourAxes) {
  expectAxes(TCVector(), 0, 0, 0, 0);
  // Three numbers leave the fourth axis at 0, whereas a single number, as in the next line, fills
  // all four.
  expectAxes(TCVector(1, 2, 3), 1, 2, 3, 0);
  expectAxes(TCVector(7.5), 7.5, 7.5, 7.5, 7.5);
  expectAxes(TCVector(1, 2, 3, 4), 1, 2, 3, 4);
  expectAxes(TCVector(1, 2, 3, 4, 5), 1, 2, 3, 4);
  expectAxes(TCVector(1, 2, 3, 4, 5, 6), 1, 2, 3, 4);
  expectAxes(TCVector(1, 2, 3, 4, 5, 6, 7, 8), 1, 2, 3, 4);
  // Two vectors give the second minus the first: 0-1, 5-2, 1-3 and -4-4.
  expectAxes(TCVector(TCVector(1, 2, 3, 4), TCVector(0, 5, 1, -4)), -1, 3, -2, -8);
  EXPECT_EQ(TCVector(1, 2, 3).Dimension(), 4);
  EXPECT_EQ(TCVector(TCVector(), TCVector()).Dimension(), 4);

  const TCVector source(1, 2, 3, 4);
  expectAxes(TCVector(&source), 1, 2, 3, 4);
  const auto clone = TCVector::Clone(source);
  expectAxes(*clone, 1, 2, 3, 4);
  EXPECT_EQ(clone->Dimension(), 4);
}

TEST(CVectorTest, MissingArgumentsRaiseTheirTexts) {
  // The typed pointer selects the overloads for pointers; a literal 0 would be taken as a number.
  const TCVector* none = nullptr;
  TCVector p(1, 1, 1);
  EXPECT_THAT([&] { TCVector copy(none); }, ThrowsMessage<Exception>(StrEq("mv is nil")));
  EXPECT_THAT([&] { (void)p.Distance(none); },
              ThrowsMessage<Exception>(StrEq("Vector not initialized")));
  EXPECT_THAT([&] { (void)p.Phi(none); }, ThrowsMessage<Exception>(StrEq("PEnd nor initialized")));
  // Starts at 9 so that the last check can show that a refused calcv writes nothing to its result.
  TCVector out(9);
  EXPECT_THAT([&] { calcv(&p, none, &out); },
              ThrowsMessage<Exception>(StrEq("vector not initialized")));
  EXPECT_THAT([&] { calcv(none, &p, &out); },
              ThrowsMessage<Exception>(StrEq("vector not initialized")));
  EXPECT_THAT([&] { calcv(&p, &p, nullptr); },
              ThrowsMessage<Exception>(StrEq("vector not initialized")));
  expectAxes(out, 9, 9, 9, 9);
}

TEST(CVectorTest, NullOperandsChangeNothing) {
  TCVector v(1, 2, 3, 4);
  // These methods take a null pointer as nothing to do, unlike the copy constructor, Distance and
  // Phi, which raise.
  const TCVector* none = nullptr;
  v.Assign(none);
  v.AddOfs(none);
  v.Sub(none);
  v.Mul(none);
  v.Divide(none);
  expectAxes(v, 1, 2, 3, 4);
}

TEST(CVectorTest, AssignForms) {
  TCVector v(1, 2, 3, 4);
  v.Assign(5, 6, 7);
  expectAxes(v, 5, 6, 7, 4);  // a stays
  v.Assign(0);                // a literal 0 is the number, not a missing vector
  expectAxes(v, 0, 0, 0, 0);
  v.Assign(1, 2, 3, 4, 5);
  expectAxes(v, 1, 2, 3, 4);
  v.Assign(4, 3, 2, 1, 5, 6);
  expectAxes(v, 4, 3, 2, 1);
  v.Assign(9, 8, 7, 6, 5, 4, 3, 2);
  expectAxes(v, 9, 8, 7, 6);
  const TCVector other(-1, -2, -3, -4);
  v.Assign(&other);
  expectAxes(v, -1, -2, -3, -4);
  v.SetInfinit();
  expectAxes(v, InfinitValue, InfinitValue, InfinitValue, InfinitValue);
  v.Clear();
  expectAxes(v, 0, 0, 0, 0);
}

TEST(CVectorTest, ArithmeticPerAxis) {
  TCVector v(1, 2, 3, 4);
  // Add returns the vector itself, so calls can be chained. Three numbers leave the fourth axis
  // alone: a goes from 4 to 14 by the second call only.
  v.Add(1, 1, 1).Add(0, 0, 0, 10);
  expectAxes(v, 2, 3, 4, 14);
  // Each call adds 1 to the four axes and drops the 99s, so 2 becomes 5 and 14 becomes 17.
  v.Add(1, 1, 1, 1, 99).Add(1, 1, 1, 1, 99, 99).Add(1, 1, 1, 1, 99, 99, 99, 99);
  expectAxes(v, 5, 6, 7, 17);
  v.Add(TCVector(-5, -6, -7, -17));
  expectAxes(v, 0, 0, 0, 0);

  TCVector w(2, 4, 6, 8);
  w.AddOfs(TCVector(1, 1, 1, 1));
  expectAxes(w, 3, 5, 7, 9);
  w.Sub(TCVector(1, 2, 3, 4));
  expectAxes(w, 2, 3, 4, 5);
  // Works axis by axis and is not a scalar product: 2*2, 3*-1, 4*0.5 and 5*0.
  w.Mul(TCVector(2, -1, 0.5, 0));
  expectAxes(w, 4, -3, 2, 0);
  // Again per axis: 4/4, -3/3, 2/-2 and 0/1.
  w.Divide(TCVector(4, 3, -2, 1));
  expectAxes(w, 1, -1, -1, 0);
}

TEST(CVectorTest, ItemsCoverExactlyFourAxes) {
  TCVector v(1, 2, 3, 4);
  EXPECT_DOUBLE_EQ(v.GetItem(0), 1);
  EXPECT_DOUBLE_EQ(v.GetItem(3), 4);
  v.SetItem(2, 30);
  EXPECT_DOUBLE_EQ(v.z(), 30);
  for (int index : {4, -1, 100}) {
    SCOPED_TRACE(index);
    EXPECT_THAT([&] { (void)v.GetItem(index); },
                ThrowsMessage<platform::ERangeError>(StrEq("Index of Vector out of bounds")));
    EXPECT_THAT([&] { v.SetItem(index, 0); },
                ThrowsMessage<platform::ERangeError>(StrEq("Index of Vector out of bounds")));
  }
  // Only the valid SetItem has left a trace; the refused ones wrote nothing.
  expectAxes(v, 1, 2, 30, 4);
}

TEST(CVectorTest, DistanceUsesAllFourAxes) {
  const TCVector p(1, 1, 1, 1);
  const TCVector q(2, 2, 2, 2);
  // Four differences of 1 give the root of 4. With three axes it would be about 1.73.
  EXPECT_DOUBLE_EQ(p.Distance(&q), 2);
  EXPECT_DOUBLE_EQ(p.Distance(q), 2);
  // Without an argument the distance is taken from the origin: the root of 9+16+144 is 13.
  EXPECT_DOUBLE_EQ(TCVector(3, 4, 0, 12).Distance(), 13);
}

TEST(CVectorTest, ComparisonsWithEpsilon) {
  const TCVector p(1, 2, 3, 4);
  EXPECT_TRUE(p.Equal(TCVector(1.5, 2, 3, 4), 0.5));  // at the band is equal
  EXPECT_FALSE(p.Equal(TCVector(1, 2, 3, 4.6), 0.5));
  // The large differences in z and a are ignored, as only x and y count here.
  EXPECT_FALSE(p.XYChanged(TCVector(1, 2, 99, 99), 0.1));
  EXPECT_TRUE(p.XYChanged(TCVector(1, 2.2, 3, 4), 0.1));

  // The result is a bit mask with 1 for x, 2 for y, 4 for z and 8 for a. A change of 2e-7 in z is
  // above the limit of 1e-7 and gives 4; 5e-8 is below it and gives 0.
  EXPECT_EQ(p.ChangedXYZ(TCVector(1, 2, 3 + 2e-7, 4), 1e-7), 4);
  EXPECT_EQ(p.ChangedXYZ(TCVector(1, 2, 3 + 5e-8, 4), 1e-7), 0);
  EXPECT_EQ(p.ChangedXYZ(TCVector(2, 2, 3, 5), 0.5), 1 | 8);
  // With a limit of 0 the four axes all differ from the zero vector, so 1+2+4+8 gives 15.
  EXPECT_EQ(p.ChangedXYZ(TCVector(), 0), 15);
}

TEST(CVectorTest, ExtremeAxisSearches) {
  const TCVector v(-3, 5, -5, 1);
  // This returns the value itself, here 1 from the fourth axis, while the searches ending in Idx
  // return an index.
  EXPECT_DOUBLE_EQ(v.MinAbs(), 1);
  // As fmin: a NaN axis gives way to the others, only all NaN give NaN.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_DOUBLE_EQ(TCVector(nan, -4, 2, nan).MinAbs(), 2);
  EXPECT_DOUBLE_EQ(TCVector(-4, nan, 7, 9).MinAbs(), 4);
  EXPECT_TRUE(std::isnan(TCVector(nan, nan, nan, nan).MinAbs()));
  EXPECT_DOUBLE_EQ(v.MinAbsNx(), 1);
  EXPECT_EQ(v.MaxAbsIdx(), 1);  // |5| ties with |-5|: the first wins
  EXPECT_EQ(v.MinIdx(), 2);
  EXPECT_EQ(v.MinIdxNx(), 2);
  EXPECT_EQ(v.MaxVec(), 1);
  EXPECT_EQ(v.Dominant(), 1);
  // The value 1 occurs twice, and the first index is returned.
  EXPECT_EQ(TCVector(2, 1, 2, 1).MinIdx(), 1);
  EXPECT_EQ(TCVector(0, 7, 7, 0).MaxVec(), 1);
  // Axes this far below zero are not picked up by MaxVec, so the result is -1 and cannot be used
  // as an index unchecked. Dominant goes by magnitude and finds the fourth axis, and a vector of
  // unset values still gives index 0.
  EXPECT_EQ(TCVector(-2e16, -3e16, -4e16, -5e16).MaxVec(), -1);
  EXPECT_EQ(TCVector(-2e16, -3e16, -4e16, -5e16).Dominant(), 3);
  EXPECT_EQ(TCVector().Dominant(), 0);
  EXPECT_EQ(TCVector(InfinitValue).MaxVec(), 0);
}

TEST(CVectorTest, CalcPhiXyQuadrantsAndExactZero) {
  struct Case {
    double x, y, degrees;
  };
  // With x exactly 0 the sign of y decides: above 0 gives 90, anything else 270, and so the zero
  // vector gives 270 as well. The other cases cover the four quadrants and both directions of the
  // x axis.
  const Case cases[] = {
      {0, 0, 270}, {0, 5, 90},   {0, -5, 270},  {-1, 0, 180},   {1, -1, 315}, {1, 0, 0},
      {1, 1, 45},  {-1, 1, 135}, {-1, -1, 225}, {1e-300, 0, 0},  // only an exact zero x takes the
                                                                 // vertical rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_NEAR(TCVector::CalcPhi_xy(TCVector(c.x, c.y, 0)), c.degrees, 1e-12);
  }
  // The z of 7 has no influence, since the angle lies in the xy plane.
  EXPECT_NEAR(TCVector(1, -1, 7).Phi(), 315, 1e-12);
}

// Gives the unit vector for an angle, so the cases below can be written in degrees.
TCVector direction(double degrees) {
  const double rad = degrees * std::numbers::pi / 180;
  return TCVector(std::cos(rad), std::sin(rad), 0);
}

TEST(CVectorTest, PhiVtoWIsTheCounterClockwiseTurn) {
  struct Case {
    double from, to, turn;
  };
  // The direction matters: 350 to 10 is a turn of 20, and back again is 340. A difference of
  // 0.0005 counts as no turn either way; otherwise 30.0005 to 30 would give nearly a full circle.
  // A difference of 0.01 does count, so 45 to 44.99 gives 359.99.
  const Case cases[] = {
      {350, 10, 20},    {10, 350, 340}, {30, 30.0005, 0},
      {30.0005, 30, 0}, {90, 270, 180}, {45, 44.99, 359.99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    EXPECT_NEAR(TCVector::PhiVtoW_xy(direction(c.from), direction(c.to)), c.turn, 1e-9);
  }
}

TEST(CVectorTest, PhiToEndPoint) {
  const TCVector start(10, 10, 5);
  const TCVector end(10, 0, -3);
  // The angle is that of end minus start, (0, -10), which has an x of exactly 0 and so gives 270.
  EXPECT_NEAR(start.Phi(&end), 270, 1e-12);
  EXPECT_NEAR(start.Phi(TCVector(11, 11, 0)), 45, 1e-12);
  TCVector out;
  // Computes the second argument minus the first: 10-10, 0-10 and -3-5.
  calcv(&start, &end, &out);
  expectAxes(out, 0, -10, -8, 0);
}

TEST(CVectorTest, IniRoundTripUsesPrefixedAxisKeys) {
  platform::IniFile ini;
  EXPECT_EQ(TCVector(1.5, -2, 0.001, 360).WriteIni(ini, "Planner", "dvMax"), 0);
  // A key is the prefix followed directly by the axis letter, hence the double x in dvMaxx.
  EXPECT_EQ(ini.ReadSection("Planner"),
            (std::vector<std::string>{"dvMaxx", "dvMaxy", "dvMaxz", "dvMaxa"}));
  EXPECT_EQ(ini.ReadString("Planner", "dvMaxz", ""), "0.001");
  TCVector back(9);
  // Section and prefix are written in another case than when stored, so the lookup must ignore
  // case.
  EXPECT_EQ(back.ReadIni(ini, "planner", "DVMAX"), 0);
  expectAxes(back, 1.5, -2, 0.001, 360);
}

TEST(CVectorTest, IniKeysThatDoNotReadTakeTheirDefaults) {
  platform::IniFile ini;
  ini.SetText("[S]\npy=\npz=abc\npa=4\n");  // px missing, py empty, pz not a number
  TCVector v(7, 7, 7, 7);
  // Without given defaults an unreadable key becomes 0; the 7 the vector held before is not kept.
  v.ReadIni(ini, "S", "p");
  expectAxes(v, 0, 0, 0, 4);
  v.ReadIni(ini, "S", "p", TCVector(1, 2, 3, 9));
  expectAxes(v, 1, 2, 3, 4);
  // A single number is the default for each axis, but a key that can be read, such as pa, still
  // wins.
  v.ReadIni(ini, "S", "p", -1.5);
  expectAxes(v, -1.5, -1.5, -1.5, 4);
  // The vector is target and default at once, so with the whole section missing it keeps its
  // values.
  v.ReadIni(ini, "Missing", "p", v);  // its own axes as defaults
  expectAxes(v, -1.5, -1.5, -1.5, 4);
}

TEST(VectorRecordsTest, StartAtZero) {
  const TInt32Vector steps;
  EXPECT_EQ(steps, (TInt32Vector{0, 0, 0, 0}));
  // The records differ in the last field only, so the comparison has to reach it.
  EXPECT_NE(steps, (TInt32Vector{0, 0, 0, 1}));
  const TTimingDebug timing;
  EXPECT_EQ(timing.MaxResponseTime + timing.CurrentCycleTime + timing.MaxCycleTime +
                timing.CurrentResponseTime,
            0);
  EXPECT_DOUBLE_EQ(timing.LastTrigger, 0);
}

}  // namespace
}  // namespace nelvo::core
