/*
 * A group holds 15 work piece points of four axes and the number of the active one, and the tests
 * cover selection, bounds and the trip through an INI file. Since the group hands out references
 * to its own vectors, values are written through mGetWPx and read back through the other
 * accessors. ReadIni replaces every value tested, whether or not its key is present.
 */
#include "core/WorkPieceGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace nelvo::core {
namespace {

// A distinct value for every axis of every point, so a swapped key shows.
double ValueOf(int32_t n, int32_t axis) {
  // The axis stays below 4, so no two points overlap: point 3, axis 1 gives 31.25.
  return n * 10 + axis + 0.25;
}

void Fill(TWorkPieceGroup& group) {
  for (int32_t n = 0; n < TWorkPieceGroup::WorkPieceCount; ++n) {
    for (int32_t axis = 0; axis < 4; ++axis) {
      group.mGetWPx(n).SetItem(axis, ValueOf(n, axis));
    }
  }
}

TEST(WorkPieceGroupTest, ActivePointIsTheGroupsOwnVector) {
  TWorkPieceGroup group;
  EXPECT_EQ(group.ActiveWPNo(), 0);
  // Addresses are compared because a copy with equal values would pass a value check, yet writes
  // to it would miss the group.
  EXPECT_EQ(&group.WP(), &group.mGetWPx(0));
  EXPECT_DOUBLE_EQ(group.WP().Distance(), 0.0);

  group.mSetActiveWPNo(14);
  EXPECT_EQ(group.ActiveWPNo(), 14);
  EXPECT_EQ(&group.WP(), &group.mGetWPx(14));
  group.mGetWPx(14).SetItem(2, -3.5);
  EXPECT_DOUBLE_EQ(group.WP().GetItem(2), -3.5);
  EXPECT_DOUBLE_EQ(group.mGetWx(2), -3.5);
  EXPECT_DOUBLE_EQ(group.ActiveWP(0), 0.0);
}

TEST(WorkPieceGroupTest, NumbersOutsideTheGroupAreRefusedAndChangeNothing) {
  TWorkPieceGroup group;
  // 15 is one past the last number; the negative values would slip through a check of the upper
  // bound alone.
  for (int32_t n : {15, -1, 1000, INT32_MIN}) {
    try {
      group.mSetActiveWPNo(n);
      ADD_FAILURE() << n << " was accepted";
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), "Work piece number out of bounds") << n;
    }
    EXPECT_THROW(group.mGetWPx(n), platform::Exception) << n;
    EXPECT_EQ(group.ActiveWPNo(), 0);
    EXPECT_EQ(&group.WP(), &group.mGetWPx(0));
  }
}

TEST(WorkPieceGroupTest, AxisIndexOutsideTheVectorFails) {
  TWorkPieceGroup group;
  EXPECT_THROW(group.mGetWx(4), platform::Exception);
  EXPECT_THROW(group.mGetWx(-1), platform::Exception);
}

TEST(WorkPieceGroupTest, WriteIniThenReadIniRestoresAllSixtyValues) {
  TWorkPieceGroup written;
  Fill(written);
  platform::IniFile ini;
  EXPECT_EQ(written.WriteIni(ini), 0);

  const std::vector<std::string> keys = ini.ReadSection("WORKPIECES");
  // 15 points of 4 axes, written point by point as x, y, z, a; index 7 is therefore the fourth key
  // of W1.
  ASSERT_EQ(keys.size(), 60u);
  EXPECT_EQ(keys.front(), "W0.x");
  EXPECT_EQ(keys[7], "W1.a");
  EXPECT_EQ(keys.back(), "W14.a");
  EXPECT_EQ(ini.ReadString("WORKPIECES", "W3.y", ""), "31.25");

  TWorkPieceGroup read;
  EXPECT_EQ(read.ReadIni(ini), 0);
  for (int32_t n = 0; n < TWorkPieceGroup::WorkPieceCount; ++n) {
    for (int32_t axis = 0; axis < 4; ++axis) {
      EXPECT_DOUBLE_EQ(read.mGetWPx(n).GetItem(axis), ValueOf(n, axis)) << n << "/" << axis;
    }
  }
}

TEST(WorkPieceGroupTest, MissingOrUnreadableKeysReadAsZero) {
  TWorkPieceGroup group;
  // Filled first so the zeros below must come from ReadIni: W14.a, for one, held 143.25 before.
  Fill(group);
  platform::IniFile ini;
  // The lower-case section is still found. W2.y is no number, W2.z is empty and W14.a is absent.
  ini.SetText("[workpieces]\nW2.x=1.5\nW2.y=abc\nW2.z=\n");
  group.ReadIni(ini);
  EXPECT_DOUBLE_EQ(group.mGetWPx(2).GetItem(0), 1.5);
  EXPECT_DOUBLE_EQ(group.mGetWPx(2).GetItem(1), 0.0);
  EXPECT_DOUBLE_EQ(group.mGetWPx(2).GetItem(2), 0.0);
  EXPECT_DOUBLE_EQ(group.mGetWPx(14).GetItem(3), 0.0);
}

}  // namespace
}  // namespace nelvo::core
