/*
 * Checks the manual feed limits and ramps of four axes: their two sets of defaults, their range
 * handling and their keys. The values go through WriteIni and ReadIni into a second object.
 */
#include "machine/settings/ManualFeedConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace nelvo::machine {
namespace {

using platform::IniFile;

TEST(ManualFeedConfigTest, ConstructionAndFileDefaultsDiffer) {
  TManualFeedConfig feed;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(feed.vMax(i), 2000.0);
    EXPECT_EQ(feed.a1(i), 30.0);
    EXPECT_EQ(feed.a2(i), -100.0);
    EXPECT_EQ(feed.vMin(i), 90.0);
  }
  // Missing keys do not keep the earlier values: 2000 becomes 500, and 90 becomes 10.
  ASSERT_EQ(feed.ReadIni(IniFile()), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(feed.vMax(i), 500.0);
    EXPECT_EQ(feed.a1(i), 5.0);
    EXPECT_EQ(feed.a2(i), -30.0);
    EXPECT_EQ(feed.vMin(i), 10.0);
  }
  EXPECT_EQ(feed.Config().v2, (std::array<double, 4>{}));
}

TEST(ManualFeedConfigTest, AxesOutsideTheFourGiveMinusOneOrRaise) {
  TManualFeedConfig feed;
  // Only the vMax getter answers a bad axis with -1; its setter and the other getters raise.
  EXPECT_EQ(feed.vMax(4), -1.0);
  EXPECT_EQ(feed.vMax(-1), -1.0);
  EXPECT_THROW(feed.a1(4), platform::ERangeError);
  EXPECT_THROW(feed.a2(-1), platform::ERangeError);
  EXPECT_THROW(feed.vMin(4), platform::ERangeError);
  EXPECT_THROW(feed.SetvMax(4, 1), platform::ERangeError);
}

TEST(ManualFeedConfigTest, KeysGoPerAxisInTheirOrderAndRoundTrip) {
  TManualFeedConfig feed;
  feed.SetvMin(1, 12.5);
  feed.SetvMax(3, 720);
  feed.Seta1(0, 7);
  feed.Seta2(2, -45.25);
  IniFile ini;
  feed.WriteIni(ini);
  const std::vector<std::string> keys = ini.ReadSection("ManualFeedConfig");
  // Four keys for each of four axes; the fifth key already belongs to y.
  ASSERT_EQ(keys.size(), 16u);
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5),
            (std::vector<std::string>{"vx2Min", "vxMax", "a1x", "a2x", "vy2Min"}));
  TManualFeedConfig back;
  back.ReadIni(ini);
  EXPECT_EQ(back.vMin(1), 12.5);
  EXPECT_EQ(back.vMax(3), 720);
  EXPECT_EQ(back.a1(0), 7);
  EXPECT_EQ(back.a2(2), -45.25);
  // The untouched value was written as the constructor's 2000, so the file default of 500 does not
  // apply.
  EXPECT_EQ(back.vMax(0), 2000.0);
}

}  // namespace
}  // namespace nelvo::machine
