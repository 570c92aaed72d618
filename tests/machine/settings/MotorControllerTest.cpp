/*
 * Checks the signal polarities of the motor outputs: one enable flag for all axes, and a clock and
 * a direction flag for each. The tests cover defaults, key order, a round trip and bad axes.
 */
#include "machine/settings/MotorController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace nelvo::machine {
namespace {

using platform::IniFile;

TEST(MotorControllerTest, MissingKeysReadTrueAndWriteNineKeysInOrder) {
  TMotorController motor;
  EXPECT_TRUE(motor.EnableActiveHigh());
  EXPECT_FALSE(motor.ClkActiveHigh(0));
  // The clock flags start false, but a missing key reads as true, so an empty file turns them on.
  EXPECT_EQ(motor.ReadIni(IniFile()), 0);
  IniFile ini;
  EXPECT_EQ(motor.WriteIni(ini), 0);
  EXPECT_EQ(
      ini.ReadSectionValues("MotorControllerInfo"),
      (std::vector<std::string>{"EnableActiveHigh=1", "ClkActiveHigh[0]=1", "DirActiveHigh[0]=1",
                                "ClkActiveHigh[1]=1", "DirActiveHigh[1]=1", "ClkActiveHigh[2]=1",
                                "DirActiveHigh[2]=1", "ClkActiveHigh[3]=1", "DirActiveHigh[3]=1"}));
}

TEST(MotorControllerTest, PolaritiesRoundTripAndBadAxesAreRefused) {
  TMotorController motor;
  motor.SetEnableActiveHigh(false);
  motor.SetDirActiveHigh(2, true);
  motor.SetClkActiveHigh(3, true);
  IniFile ini;
  motor.WriteIni(ini);
  TMotorController back;
  back.ReadIni(ini);
  EXPECT_FALSE(back.EnableActiveHigh());
  // One flag is set in each list, on different axes, so swapped lists or shifted indices fail. The
  // false flags must be written out, since a missing key would read as true.
  for (int i = 0; i < cMAX_AXES; ++i) {
    EXPECT_EQ(back.DirActiveHigh(i), i == 2);
    EXPECT_EQ(back.ClkActiveHigh(i), i == 3);
  }
  EXPECT_THROW(back.mGetClkValue(4), platform::ERangeError);
  EXPECT_THROW(back.mGetDirValue(-1), platform::ERangeError);
}

}  // namespace
}  // namespace nelvo::machine
