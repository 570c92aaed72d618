/*
 * Checks that machine travel starts at zero, becomes 300 on each axis when the file has no keys,
 * and survives a write and a read.
 */
#include "machine/settings/MachineInfo.h"

#include <gtest/gtest.h>

namespace nelvo::machine {
namespace {

using platform::IniFile;

TEST(MachineInfoTest, MissingTravelIsThreeHundredAndTravelRoundTrips) {
  TMachineInfo info;
  EXPECT_EQ(info.MachineMax().x(), 0);
  ASSERT_EQ(info.ReadIni(IniFile()), 0);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(info.MachineMax().GetItem(i), 300.0);
  info.MachineMax() = core::TCVector(400, 250.5, 80, 360);
  IniFile ini;
  info.WriteIni(ini);
  // The axis letter is part of the key, in lower case.
  EXPECT_EQ(ini.ReadString("MachineSettings", "MachineMaxy", ""), "250.5");
  TMachineInfo back;
  back.ReadIni(ini);
  EXPECT_TRUE(back.MachineMax().Equal(core::TCVector(400, 250.5, 80, 360), 0));
}

}  // namespace
}  // namespace nelvo::machine
