/*
 * Checks how TCncParams is preset, read from INI text, changed through its setters and written
 * back. Most tests feed a short text to ReadIni and look at the getters; a ReportRecorder collects
 * the messages about refused values. ReadIni returns 0 for a file it accepts and -1 when a value
 * had to be replaced, and in both cases the remaining keys are still read. The turret tests also
 * cover how tool places run on from one turret to the next.
 */
#include "machine/settings/CncParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "tests/machine/settings/ReportRecorder.h"

namespace nelvo::machine {
namespace {

using core::TCVector;
using platform::IniFile;

IniFile FromText(const std::string& text) {
  IniFile ini;
  ini.SetText(text);
  return ini;
}

// These presets are not the defaults of a read. HandWheelInstalled starts true here but becomes
// false after reading an empty file, and ManualTurret goes from false to true, so an object that
// was never read behaves differently.
TEST(CncParamsTest, CreationPresetsTheRunningState) {
  TCncParams params;
  EXPECT_TRUE(params.C0().Equal(TCVector(-9999.0), 0));
  EXPECT_EQ(params.mode, G01_Mode);
  EXPECT_TRUE(params.CursorChanged);
  for (const auto& c : params.Cursor)
    EXPECT_EQ(c, 0);
  EXPECT_EQ(params.TurretCount(), 1);
  EXPECT_EQ(params.Axis(), -1);
  EXPECT_TRUE(params.WithLAHB());
  EXPECT_TRUE(params.HandWheelInstalled());
  EXPECT_TRUE(params.ResolutionAux().Equal(TCVector(0.01), 0));
  EXPECT_EQ(params.Turret[2].ToolCount, 0);
  EXPECT_FALSE(params.Turret[2].ManualTurret);
  EXPECT_EQ(params.OldCI().ApplicationTimeOut(), 10000u);
  EXPECT_EQ(params.Proc, nullptr);
}

TEST(CncParamsTest, AnEmptyFileGivesTheDefaults) {
  test::ReportRecorder reports;
  TCncParams params;
  ASSERT_EQ(params.ReadIni(IniFile()), 0);
  EXPECT_EQ(params.ComSettings().ComPort, "COM5");
  // The device number is one below the COM number: COM5 gives ttyS4, and COM2 gives ttyS1.
  EXPECT_EQ(params.ComPortDevice(), "/dev/ttyS4");
  EXPECT_EQ(params.ComSettings().Baudrate, 115200);
  EXPECT_EQ(params.SimulatorInfo().Port, "COM2");
  EXPECT_EQ(params.SimulatorPortDevice(), "/dev/ttyS1");
  EXPECT_TRUE(params.ResolutionAux().Equal(TCVector(0.01), 0));
  EXPECT_EQ(params.TurretCount(), 1);
  EXPECT_EQ(params.ToolCount(), 0);
  for (const TTurretInfo& t : params.Turret) {
    EXPECT_EQ(t.ToolCount, 0);
    EXPECT_TRUE(t.ManualTurret);
  }
  EXPECT_TRUE(params.WithLAHB());
  EXPECT_TRUE(params.Animation());
  EXPECT_TRUE(params.CloseAfterCompilation());
  EXPECT_FALSE(params.HandWheelInstalled());
  EXPECT_FALSE(params.HighSpeed());
  EXPECT_EQ(params.FullStepOn, 1);
  EXPECT_EQ(params.IMaxActiveHigh + params.EnableActiveHigh + params.HalfStepActiveHigh, 0);
  EXPECT_TRUE(reports.texts().empty());
}

TEST(CncParamsTest, TheTurretCountIsCappedAtFourOnly) {
  // The limit works at the top alone: 7 becomes 4, but 0 and -2 pass through unchanged, so code
  // that uses the count must cope with values below 1.
  const std::pair<int, int> cases[] = {{7, 4}, {4, 4}, {0, 0}, {2, 2}, {-2, -2}};
  for (const auto& [stored, expected] : cases) {
    TCncParams params;
    params.ReadIni(FromText("[Turret]\nTurretCount=" + std::to_string(stored) + "\n"));
    EXPECT_EQ(params.TurretCount(), expected) << stored;
  }
}

TEST(CncParamsTest, ToolPlacesCountAcrossTheTurrets) {
  TCncParams params;
  params.ReadIni(FromText(
      "[Turret00]\nToolCount=10\nManualTurret=0\n[Turret01]\nToolCount=6\nManualTurret=0\n"));
  EXPECT_EQ(params.ToolCount(), 16);
  // Places count from 0: the first turret has 0..9 and the second 10..15. Beyond the last place
  // the result is 0 again, so the index alone does not tell a place in the first turret from one
  // that does not exist.
  const std::pair<int, int> places[] = {{0, 0}, {9, 0}, {10, 1}, {15, 1}, {16, 0}, {500, 0}};
  for (const auto& [place, turret] : places)
    EXPECT_EQ(params.GetTurretIndex(place), turret) << place;
  // Only the turrets in use count for the mode; beyond them the change is by hand.
  EXPECT_FALSE(params.GetTurretMode(9));
  // Place 12 lies in the second turret, but the count is still the default 1, so the change is
  // manual. Raising the count to 2 brings in that turret's own setting from the file, and a count
  // of -1 makes even place 0 manual.
  EXPECT_TRUE(params.GetTurretMode(12));
  params.mSetTurretCount(2);
  EXPECT_FALSE(params.GetTurretMode(12));
  EXPECT_TRUE(params.GetTurretMode(16));
  params.mSetTurretCount(-1);
  EXPECT_TRUE(params.GetTurretMode(0));
}

TEST(CncParamsTest, RefusedTurretValuesAndBadPlaces) {
  test::ReportRecorder reports;
  TCncParams params;
  EXPECT_EQ(params.ReadIni(FromText("[Turret00]\nToolCount=12\n[Turret01]\nToolCount=65\n")), -1);
  // The bad value costs its own key alone: the 12 read before it stays, and the total counts the
  // refused turret as 0.
  EXPECT_EQ(params.Turret[0].ToolCount, 12);
  EXPECT_EQ(params.Turret[1].ToolCount, 0);
  EXPECT_EQ(params.ToolCount(), 12);
  EXPECT_EQ(reports.texts(),
            (std::vector<std::string>{
                "Invalid value in settings [Turret01] ToolCount=65, default 0 used"}));

  // Valid indices are 0..3 and the largest tool count is 64; the setters answer a breach with 1
  // instead of throwing.
  EXPECT_EQ(params.SetTurretToolCount(4, 5), 1);
  EXPECT_EQ(params.SetTurretToolCount(-1, 5), 1);
  EXPECT_EQ(params.SetTurretToolCount(3, 65), 1);
  EXPECT_EQ(params.SetTurretToolCount(3, 64), 0);
  EXPECT_EQ(params.SetTurretMode(4, true), 1);
  try {
    // A negative place throws, unlike one that is too high, which gives 0. The catch block is
    // there to compare the message; ADD_FAILURE reports a call that did not throw.
    params.GetTurretIndex(-1);
    ADD_FAILURE();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "mTool out of bounds, value of Tool=-1");
  }
}

TEST(CncParamsTest, TheManualFlagIsStoredEvenWhenTheFullTableRefusesIt) {
  TCncParams params;
  params.ReadIni(
      FromText("[Turret00]\nToolCount=64\n[Turret01]\nToolCount=64\n[Turret02]\nManualTurret=0\n"));
  // Two turrets of 64 bring the total to 128. From there SetTurretMode returns 1 for turret 2
  // although its index is valid, and the flag still reads false.
  EXPECT_EQ(params.ToolCount(), 128);
  EXPECT_EQ(params.SetTurretMode(2, true), 1);
  EXPECT_FALSE(params.Turret[2].ManualTurret);
}

TEST(CncParamsTest, WrittenSettingsReadBackWithoutTheReadOnlyKeys) {
  TCncParams params;
  // Each value differs from its default, so a key lost on the way out or back cannot pass by
  // chance.
  params.ReadIni(FromText(
      "[RS232]\nComport=COM7\nBaudrate=57600\n[MachineSettings]\nImaxActiveHigh=1\n"
      "EnableActiveHigh=1\nHalfStepActiveHigh=1\nFullStepOn=0\nLAHB=0\nResolutionAuxy=0.005\n"
      "[Communication]\nHighSpeed=1\n[Animation]\nAnimation=0\n[Menusettings]\n"
      "mnuCloseAfterCompilation=0\n[Simulator]\nPort=COM9\n[Turret]\nTurretCount=2\n"
      "[Turret03]\nToolCount=8\nManualTurret=0\n[Handwheel]\ninstalled=1\n"));
  EXPECT_EQ(params.IMaxActiveHigh, 1);
  EXPECT_TRUE(params.HighSpeed());
  IniFile ini;
  params.WriteIni(ini);
  // These keys are read but not written, so a file made from scratch loses them and the next read
  // gives their defaults.
  for (const char* key : {"ImaxActiveHigh", "EnableActiveHigh", "HalfStepActiveHigh"}) {
    EXPECT_FALSE(ini.ValueExists("MachineSettings", key)) << key;
  }
  EXPECT_FALSE(ini.SectionExists("Communication"));

  TCncParams back;
  ASSERT_EQ(back.ReadIni(ini), 0);
  EXPECT_EQ(back.ComSettings().ComPort, "COM7");
  EXPECT_EQ(back.ComSettings().Baudrate, 57600);
  EXPECT_EQ(back.ResolutionAux().y(), 0.005);
  EXPECT_EQ(back.FullStepOn, 0);
  EXPECT_FALSE(back.WithLAHB());
  EXPECT_FALSE(back.Animation());
  EXPECT_FALSE(back.CloseAfterCompilation());
  EXPECT_EQ(back.SimulatorInfo().Port, "COM9");
  EXPECT_EQ(back.TurretCount(), 2);
  EXPECT_EQ(back.Turret[3].ToolCount, 8);
  EXPECT_FALSE(back.Turret[3].ManualTurret);
  // The total includes turret 3 even though the turret count is 2: ToolCount adds up the whole
  // array, not just the turrets in use.
  EXPECT_EQ(back.ToolCount(), 8);
  EXPECT_TRUE(back.HandWheelInstalled());
  EXPECT_EQ(back.IMaxActiveHigh, 0);  // not written, so the default again
}

// A stepper level above a byte once raised out of the read and left the
// turrets, the simulator port and the hand wheel unread.
TEST(CncParamsTest, AStepperLevelOutsideAByteFallsBackAloneAndTheReadGoesOn) {
  test::ReportRecorder reports;
  TCncParams params;
  EXPECT_EQ(params.ReadIni(FromText("[MachineSettings]\nFullStepOn=300\nHalfStepActiveHigh=255\n"
                                    "[Turret00]\nToolCount=10\n[Simulator]\nPort=COM3\n"
                                    "[Handwheel]\ninstalled=1\n")),
            -1);
  // 300 does not fit in a byte and becomes 1 with a report, while 255, the top of the range, is
  // kept. A -1 from ReadIni thus means that a default stepped in, not that the read was cut short.
  EXPECT_EQ(params.FullStepOn, 1);
  EXPECT_EQ(params.HalfStepActiveHigh, 255);
  EXPECT_EQ(params.Turret[0].ToolCount, 10);
  EXPECT_EQ(params.SimulatorInfo().Port, "COM3");
  EXPECT_TRUE(params.HandWheelInstalled());
  EXPECT_EQ(reports.texts(),
            (std::vector<std::string>{
                "Invalid value in settings [MachineSettings] FullStepOn=300, default 1 used"}));
}

}  // namespace
}  // namespace nelvo::machine
