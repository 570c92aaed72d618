/*
 * Checks construction, arithmetic, angles, streaming and settings of a vector with x, y, z and an
 * extra component a. Arithmetic works on x, y and z in place and can be chained, while the Create
 * forms return a new vector and leave the receiver alone. Most checks give a a distinct value,
 * because leaving it untouched, or zero in new vectors, is part of the contract.
 */
#include "view/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace nelvo::view {
namespace {

constexpr double kPi = std::numbers::pi;

void ExpectXyza(const TVector& v, float x, float y, float z, float a) {
  EXPECT_FLOAT_EQ(v.x(), x);
  EXPECT_FLOAT_EQ(v.y(), y);
  EXPECT_FLOAT_EQ(v.z(), z);
  EXPECT_FLOAT_EQ(v.a(), a);
}

TEST(VectorTest, ConstructorsTakeXyzAndLeaveAZeroUnlessGiven) {
  ExpectXyza(TVector(), 0, 0, 0, 0);
  const TVector p(0.1, -2, 1e10, 7);
  EXPECT_EQ(p.mx, 0.1f);  // stored in single precision
  ExpectXyza(p, 0.1f, -2, 1e10f, 7);
  ExpectXyza(TVector(1, 2, 3), 1, 2, 3, 0);
  // Copying through a pointer takes x, y and z but drops the 7 in a; a null pointer gives the zero
  // vector.
  ExpectXyza(TVector(&p), 0.1f, -2, 1e10f, 0);
  ExpectXyza(TVector(static_cast<const TVector*>(nullptr)), 0, 0, 0, 0);
  ExpectXyza(TVector(TVector(5, 7, 9, 1), TVector(1, 2, 3, 1)), 4, 5, 6, 0);
  ExpectXyza(iv(-1, -2, -3), -1, -2, -3, 0);
}

TEST(VectorTest, StoresTwelveBytesWithoutA) {
  platform::BinaryWriter w;
  TVector(1, 2, 3, 9).Store(w);
  // Three little-endian singles, for example 1.0 as 00 00 80 3F. The 9 in a is not written, so
  // reading back gives 0.
  EXPECT_EQ(w.Data(), (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00,
                                            0x00, 0x40, 0x40}));
  platform::BinaryReader r(w.Data());
  ExpectXyza(TVector(r), 1, 2, 3, 0);
  EXPECT_TRUE(r.AtEnd());

  platform::BinaryReader shortStream(std::vector<uint8_t>(11, 0));
  // The braces matter: with parentheses the statement would declare a variable named shortStream
  // and read nothing.
  EXPECT_THROW(TVector{shortStream}, platform::EStreamError);
}

TEST(VectorTest, AssignOfNothingRaisesAndChangesNothing) {
  TVector v(1, 2, 3, 4);
  // The check for null must come before any write, since the old values have to survive the
  // exception.
  try {
    v.Assign(nullptr);
    FAIL() << "no error";
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Vector nor assigned");
  }
  ExpectXyza(v, 1, 2, 3, 4);
  const TVector other(5, 6, 7, 8);
  v.Assign(&other);
  ExpectXyza(v, 5, 6, 7, 4);
  v.Assign(0.5, 1.5, 2.5);
  ExpectXyza(v, 0.5, 1.5, 2.5, 4);
}

TEST(VectorTest, ArithmeticWorksOnXyzAndLeavesA) {
  TVector v(1, 2, 3, 4);
  // Runs left to right on the same object: (2, 3, 4), then (4, 6, 8), then (4, 6, 0).
  v.Add(TVector(1, 1, 1, 9)).Scale(2).Sub(TVector(0, 0, 8, 9));
  ExpectXyza(v, 4, 6, 0, 4);
  // Each result component needs the old values of the others: (4, 6, 0) x (0, 0, 1) = (6, -4, 0).
  v.Cross(TVector(0, 0, 1));
  ExpectXyza(v, 6, -4, 0, 4);
  EXPECT_DOUBLE_EQ(TVector(1, 2, 3).Scalar(TVector(4, -5, 6)), 12);
  EXPECT_DOUBLE_EQ(TVector(2, 3, 6).AbsVec(), 7);

  TVector p(1, 2, 3, 4);
  TVector q(5, 6, 7, 8);
  p.Swap(q);
  ExpectXyza(p, 5, 6, 7, 4);
  ExpectXyza(q, 1, 2, 3, 8);
  p.Copy(q);
  ExpectXyza(p, 1, 2, 3, 4);

  // Length 0 must not be divided by; the unit vector of nothing is the zero vector.
  TVector zero(0, 0, 0, 4);
  ExpectXyza(zero.Ve(), 0, 0, 0, 4);
  ExpectXyza(zero.CreateVe(), 0, 0, 0, 0);
  ExpectXyza(TVector(0, 3, 4).CreateVe(), 0, 0.6f, 0.8f, 0);
}

TEST(VectorTest, NewVectorsLeaveTheReceiverAsItWas) {
  const TVector v(1, 2, 3, 4);
  ExpectXyza(v.CreateAdd(TVector(1, 1, 1)), 2, 3, 4, 0);
  ExpectXyza(v.CreateSub(TVector(1, 1, 1)), 0, 1, 2, 0);
  ExpectXyza(v.CreateScale(-0.5), -0.5, -1, -1.5, 0);
  ExpectXyza(v.CreateCross(TVector(4, 5, 6)), -3, 6, -3, 0);
  ExpectXyza(v, 1, 2, 3, 4);
}

TEST(VectorTest, VnIsTheCrossProduct) {
  // The tool marker's use: the horizontal normal of the tool axis.
  TVector tool(3, 4, 7);
  // Vn leaves the length of the cross product as it is, here 5, while CreateVn also scales to
  // length 1, giving (0.8, -0.6).
  tool.Vn(TVector(0, 0, 1));
  ExpectXyza(tool, 4, -3, 0, 0);
  ExpectXyza(TVector(3, 4, 7).CreateVn(TVector(0, 0, 1)), 0.8f, -0.6f, 0, 0);
  // For a general w the result is normal to both (a sum in z would give 13).
  TVector v(1, 2, 3);
  v.Vn(TVector(4, 5, 6));
  ExpectXyza(v, -3, 6, -3, 0);
  EXPECT_DOUBLE_EQ(v.Scalar(TVector(1, 2, 3)), 0);
  EXPECT_DOUBLE_EQ(v.Scalar(TVector(4, 5, 6)), 0);
}

TEST(VectorTest, AnglesGoCounterClockwiseInZeroToTwoPi) {
  struct Case {
    TVector v;
    double ex, ey, ez;
  };
  // ArcEx measures from +X and ArcEy from +Y, both within the XY plane; ArcEz measures from +Z
  // towards +X within XZ. So (1, -1, 0) gives 315, 225 and 90 degrees. A vector with no part in
  // the plane gives 0.
  const Case cases[] = {
      {TVector(1, 0, 0), 0, 3 * kPi / 2, kPi / 2},
      {TVector(0, 1, 0), kPi / 2, 0, 0},
      {TVector(-1, 0, 0), kPi, kPi / 2, 3 * kPi / 2},
      {TVector(0, -1, 0), 3 * kPi / 2, kPi, 0},
      {TVector(0, 0, 1), 0, 0, 0},
      {TVector(0, 0, -1), 0, 0, kPi},
      {TVector(1, -1, 0), 7 * kPi / 4, 5 * kPi / 4, kPi / 2},
      {TVector(), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v.x() << ", " << c.v.y() << ", " << c.v.z());
    EXPECT_NEAR(c.v.ArcEx(), c.ex, 1e-12);
    EXPECT_NEAR(c.v.ArcEy(), c.ey, 1e-12);
    EXPECT_NEAR(c.v.ArcEz(), c.ez, 1e-12);
  }

  const TVector origin(10, 10, 0);
  // The argument is a point, and the angle belongs to the way from the receiver to it, here (0,
  // -5).
  EXPECT_NEAR(origin.ArcVEx(TVector(10, 5, 0)), 3 * kPi / 2, 1e-12);
  EXPECT_NEAR(origin.ArcVEy(TVector(5, 10, 0)), kPi / 2, 1e-12);
  EXPECT_NEAR(origin.ArcVEz(TVector(10, 10, -3)), kPi, 1e-12);
  // 10 degrees minus 350 degrees wraps to +20 degrees; the other way stays.
  const TVector at10(10 + std::cos(kPi / 18), 10 + std::sin(kPi / 18), 0);
  const TVector at350(10 + std::cos(-kPi / 18), 10 + std::sin(-kPi / 18), 0);
  // Takes the first angle minus the second, the reverse of PhiVToW. The tolerance is wider here
  // because the points are stored in single precision.
  EXPECT_NEAR(origin.ArcVW(at10, at350), kPi / 9, 1e-5);
  EXPECT_NEAR(origin.ArcVW(at350, at10), 17 * kPi / 9, 1e-5);
}

TEST(VectorTest, BethaTakesTheQuadrantOfYAndZ) {
  struct Case {
    TVector v;
    double betha;
  };
  // In these cases the height equals the horizontal length or is 0, so the base angle is 45
  // degrees or 0. The signs of y and z then add quarter turns: one for y < 0 < z, two when both
  // are negative, three for z < 0 < y.
  const Case cases[] = {
      {TVector(1, 0, 1), kPi / 4},
      {TVector(1, 1, 0), 0},
      {TVector(0, -1, 1), kPi / 4 + kPi / 2},
      {TVector(0, -1, -1), kPi / 4 + kPi},
      {TVector(0, 1, -1), kPi / 4 + 3 * kPi / 2},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.v.Betha(), c.betha, 1e-7) << c.v.y() << c.v.z();
  // Without a horizontal part there is nothing to divide by, so a vertical vector raises as the
  // zero vector does.
  EXPECT_THROW(TVector(0, 0, 5).Betha(), platform::EZeroDivide);
  EXPECT_THROW(TVector().Betha(), platform::EZeroDivide);
}

TEST(VectorTest, EpsIsABoxAndIgnoresA) {
  const TVector v(1, 1, 1, 0);
  EXPECT_TRUE(v.Eps(TVector(1.5, 0.5, 1.5, 99), 0.5));  // at the edge of the box
  EXPECT_FALSE(v.Eps(TVector(1, 1, 1.51), 0.5));
  EXPECT_TRUE(v.Eps(1.09, 0.91, 1.0, 0.1));
  EXPECT_FALSE(v.Eps(1.0, 1.0, 1.2, 0.1));
}

TEST(VectorTest, SettingsUseFourKeysOfAPrefix) {
  platform::IniFile ini;
  TVector read(9, 9, 9, 9);
  // With no keys present the given defaults are taken, a included; the form without defaults reads
  // zeros.
  read.ReadIni(ini, "View3D", "ViewSpaceMin", TVector(1, 2, 3, 4));
  ExpectXyza(read, 1, 2, 3, 4);
  EXPECT_EQ(read.ReadIni(ini, "View3D", "ViewSpaceMin"), 0);
  ExpectXyza(read, 0, 0, 0, 0);

  EXPECT_EQ(TVector(-1.5, 0.25, 300, 45).WriteIni(ini, "View3D", "ViewSpaceMin"), 0);
  // The component letter is appended straight to the prefix, and the keys keep the order x, y, z,
  // a.
  EXPECT_EQ(ini.ReadSection("View3D"),
            (std::vector<std::string>{"ViewSpaceMinx", "ViewSpaceMiny", "ViewSpaceMinz",
                                      "ViewSpaceMina"}));
  EXPECT_EQ(ini.ReadString("View3D", "ViewSpaceMinx", ""), "-1.5");
  // The section is found despite its different case, so the defaults of 7 are not used.
  read.ReadIni(ini, "view3d", "ViewSpaceMin", 7, 7, 7, 7);
  ExpectXyza(read, -1.5, 0.25, 300, 45);
}

}  // namespace
}  // namespace nelvo::view
