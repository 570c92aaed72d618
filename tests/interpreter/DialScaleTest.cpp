/*
 * Runs the dial generator straight through Process, without a G-code line, and reads back the
 * object list, the log and the advanced position C0. The fixture supplies five long ticks, four
 * short ones per gap and a feed of 200; tests change the dial's fields before calling Process.
 * Node and GrooveAngles turn the resulting shape into whole degrees, so a layout can be compared
 * as a plain list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "core/MessageLogger.h"
#include "interpreter/DialScale.h"

namespace nelvo::interp {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class DialScaleTest : public testing::Test {
protected:
  DialScaleTest() {
    dial.mAnzahlSegmenteGrob = 5;
    dial.mAnzahlSegmenteFein = 4;
    dial.mFeed = 200;
  }
  // The shape has to be entry 0. With compensation on, a G40 word takes that place, so that test
  // indexes the list itself.
  core::TCncShape& Node() {
    auto* shape = core::ExactCast<core::TCncShape>(list.at(0).get());
    EXPECT_NE(shape, nullptr);
    return *shape;
  }
  // Angle in degrees (0 up to 360) of each preview groove.
  std::vector<long> GrooveAngles() {
    std::vector<long> angles;
    for (const auto& cut : Node().mGeoList) {
      // atan2 gives -180 to 180, so -30 becomes 330. The small tolerance keeps a groove at 0
      // degrees from turning into 360 through a rounding error.
      const double deg = std::atan2(cut->mP1->y(), cut->mP1->x()) * 180 / std::numbers::pi;
      angles.push_back(std::lround(deg < -1e-9 ? deg + 360 : deg));
    }
    return angles;
  }

  core::TMessageLogger log;
  TMPotentiometer dial{&log};
  core::TCncObjectList list;
  core::TCVector c0{0, 0, 10, 0};
};

TEST_F(DialScaleTest, LongTicksCarryShortTicksBetweenThemOnly) {
  dial.Process(7, 3, c0, list);
  EXPECT_EQ(log.Count(), 0);
  ASSERT_THAT(list, SizeIs(1));
  core::TCncShape& node = Node();
  EXPECT_EQ(node.mGMode, 40);
  EXPECT_EQ(node.mToolNo, 1);
  EXPECT_THAT(node.mPathList, SizeIs(126));
  ASSERT_THAT(node.mGeoList, SizeIs(21));
  std::vector<long> expected;
  // Five long ticks leave four gaps of five steps: 20 steps over 240 degrees are 12 degrees apart
  // and give 21 grooves, at six path entries per groove 126.
  for (int deg = -30; deg <= 210; deg += 12) {
    expected.push_back((deg + 360) % 360);
  }
  EXPECT_EQ(GrooveAngles(), expected);
  // The first groove: approach from C0, plunge, cut from radius 30 to 32.
  const core::TCncObjectList& path = node.mPathList;
  EXPECT_EQ(path[1]->Hint(), "set feed to z-feed F50");
  EXPECT_EQ(path[3]->Hint(), "set feed to 100 percent F200");
  EXPECT_EQ(path[7]->Hint(), "set feed to 20 percent F50");
  EXPECT_DOUBLE_EQ(path[0]->mP1->z(), 10);
  EXPECT_DOUBLE_EQ(path[0]->mP2->z(), 0.5);
  EXPECT_DOUBLE_EQ(path[2]->mP2->z(), -0.2);
  EXPECT_NEAR(std::hypot(path[4]->mP2->x(), path[4]->mP2->y()), 32, 1e-12);
  // A short tick's cut and retract carry no program line.
  EXPECT_EQ(path[4]->mPL, 3);
  EXPECT_EQ(path[10]->mPL, -1);
  EXPECT_EQ(path[11]->mPL, -1);
  EXPECT_EQ(path[12]->mPL, 3);
  // C0 ends at the outer end of the last groove: radius 32 at 210 degrees.
  EXPECT_NEAR(c0.x(), -27.712813, 1e-6);
  EXPECT_NEAR(c0.y(), -16, 1e-12);
  EXPECT_DOUBLE_EQ(c0.z(), 0.5);
}

TEST_F(DialScaleTest, ASingleTickAndReversedAngles) {
  dial.mAnzahlSegmenteGrob = 1;
  dial.Process(0, 0, c0, list);
  EXPECT_EQ(GrooveAngles(), std::vector<long>{330});
  EXPECT_NEAR(c0.x(), 32 * std::cos(-30 * std::numbers::pi / 180), 1e-12);

  // GrooveAngles reads entry 0, so the earlier node must go first.
  list.clear();
  dial.mAnzahlSegmenteGrob = 3;
  dial.mAnzahlSegmenteFein = 1;
  dial.mPhi1 = 90;
  dial.mPhi2 = 0;
  dial.Process(0, 0, c0, list);
  // Two gaps of two steps divide 90 degrees by 22.5; lround takes 67.5 to 68 and 22.5 to 23.
  EXPECT_EQ(GrooveAngles(), (std::vector<long>{90, 68, 45, 23, 0}));
}

TEST_F(DialScaleTest, CountsThatMakeNothing) {
  dial.mAnzahlSegmenteGrob = 0;
  dial.Process(1, 2, c0, list);
  EXPECT_THAT(list, IsEmpty());
  ASSERT_EQ(log.Count(), 1);
  EXPECT_EQ(log.Items(0)->mErrorNo, 300);
  EXPECT_EQ(log.WarningCount(), 1);
  EXPECT_THAT(log.GetItemText(0),
              testing::HasSubstr("Parameter C (rough segment count) may not <= 0"));

  dial.mAnzahlSegmenteGrob = 100000;
  dial.mAnzahlSegmenteFein = 100000;
  // This asks for 99999 * 100001 + 1 grooves, about ten billion, which no 32-bit count can hold.
  // C0 stays at Z 10.
  dial.Process(1, 2, c0, list);
  EXPECT_THAT(list, IsEmpty());
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_THAT(log.GetItemText(1), testing::HasSubstr("Too many moves for one command"));
  EXPECT_DOUBLE_EQ(c0.z(), 10);
}

TEST_F(DialScaleTest, CompensationIsSwitchedOffAroundTheNode) {
  dial.mG40Mode = 41;
  dial.mFeed = 0;
  dial.mPlungeFeed = -5;
  dial.Process(0, 0, c0, list);
  ASSERT_THAT(list, SizeIs(3));
  EXPECT_EQ(list[0]->Hint(), "Set mode G40");
  EXPECT_EQ(core::ExactCast<core::TCncG>(list[0].get())->Value(), 40);
  EXPECT_EQ(core::ExactCast<core::TCncShape>(list[1].get())->mGMode, 41);
  EXPECT_EQ(list[2]->Hint(), "Set mode 41");
  EXPECT_EQ(core::ExactCast<core::TCncG>(list[2].get())->Value(), 41);
  // The replaced feeds are written back to the dial: 0 became 200 and -5 became 50.
  EXPECT_EQ(dial.mFeed, 200);
  EXPECT_EQ(dial.mPlungeFeed, 50);
}

}  // namespace
}  // namespace nelvo::interp
