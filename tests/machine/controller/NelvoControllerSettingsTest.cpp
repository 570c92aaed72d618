/*
 * Checks the files a controller reads and writes: the R0.txt start file and the INI settings. Each
 * test works in its own temporary folder and compares file contents or the values read back. The
 * return codes tell the outcomes apart: 0 for success, -1 for a missing default or a damaged
 * setting, and -2 for a target folder that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "machine/controller/NelvoController.h"
#include "platform/EventLoop.h"
#include "tests/machine/controller/TestDriver.h"
#include "tests/machine/settings/ReportRecorder.h"
#include "tests/support/TempDir.h"

namespace nelvo::machine {
namespace {

// Reads in binary mode so that line ends are compared exactly as stored. A file that cannot be
// opened gives an empty string.
std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ControllerSettingsTest : public testing::Test {
protected:
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  test::TempDir dir;
  test::TestDriver driver{loop};
};

TEST_F(ControllerSettingsTest, WithoutTheDefaultR0TxtHoldsTheCommentLine) {
  // The test program's folder holds no "R0_Default.txt".
  EXPECT_EQ(driver.CreateDefaultR0File(dir.str()), -1);
  EXPECT_EQ(Contents(dir / "R0.txt"), "; please add file R0.txt do c:\\ProgramData\\Nelvo\n");
}

TEST_F(ControllerSettingsTest, TheDefaultIsCopiedLineByLine) {
  const auto source = dir / "R0_Default.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // copied. The mixed line ends show that the copy drops the carriage return.
  std::ofstream(source, std::ios::binary) << "G00 Z10\r\nG28\n";
  EXPECT_EQ(TNelvoController::CopyDefaultR0File(source.string(), dir.str()), 0);
  EXPECT_EQ(Contents(dir / "R0.txt"), "G00 Z10\nG28\n");
  // Two entries, the source and R0.txt, mean that the copy leaves no extra file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST_F(ControllerSettingsTest, AFolderThatCannotBeWrittenGivesMinusTwo) {
  const std::string missing = dir.str() + "no such folder/";
  EXPECT_EQ(driver.CreateDefaultR0File(missing), -2);
  const auto source = dir / "R0_Default.txt";
  std::ofstream(source) << "G28\n";
  EXPECT_EQ(TNelvoController::CopyDefaultR0File(source.string(), missing), -2);
}

TEST_F(ControllerSettingsTest, WrittenSettingsReadBackIntoAnotherController) {
  const std::string file = (dir / "Nelvo.INI").string();
  driver.ControllerInfo().SetG00Feed(4321);
  driver.MachineInfo().MachineMax().Assign(100, 200, 50, 360);
  driver.MotorController().SetClkActiveHigh(2, false);
  EXPECT_EQ(driver.WriteIni(file), 0);

  // A second controller shares nothing but the loop, so the values it shows must have come from
  // the file.
  test::TestDriver other(loop);
  EXPECT_EQ(other.ReadIni(file), 0);
  EXPECT_EQ(other.ControllerInfo().G00Feed(), 4321);
  EXPECT_TRUE(other.MachineInfo().MachineMax().Equal(core::TCVector(100, 200, 50, 360), 0));
  EXPECT_FALSE(other.MotorController().ClkActiveHigh(2));
}

TEST_F(ControllerSettingsTest, ADamagedValueGivesMinusOneAndTheLaterPartsStillRead) {
  test::ReportRecorder reports;
  platform::IniFile ini;
  // A nominator of 0 is refused with a report, yet the machine limit below is still taken over. A
  // result of -1 therefore does not mean that nothing was read.
  ini.WriteInteger("MachineSettings", "Nominator0", 0);
  ini.WriteFloat("MachineSettings", "MachineMaxx", 123);
  EXPECT_EQ(driver.ReadIni(ini), -1);
  EXPECT_FALSE(reports.texts().empty());
  EXPECT_EQ(driver.MachineInfo().MachineMax().x(), 123);
}

}  // namespace
}  // namespace nelvo::machine
