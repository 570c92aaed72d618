/*
 * Loads two fixture files and compares what the settings objects read from them with literals and
 * formulas. Many expected values are computed from the axis, mode or switch index, so a value that
 * lands in the wrong slot differs from the one expected there. The controller, motor and machine
 * objects all read the same Controller.ini, each taking its own keys. Nothing is written back.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "machine/settings/CncParams.h"
#include "machine/settings/ControllerInfo.h"
#include "machine/settings/MachineInfo.h"
#include "machine/settings/MotorController.h"
#include "platform/IniFile.h"

// The key names of the main settings file. Reading and writing share their
// constants, so a key misspelled in both would pass every round trip: these
// fixture files spell each key as the settings file holds it, and every
// value differs from its default.
namespace nelvo::machine {
namespace {

// The NELVO_SETTINGS_FIXTURES macro must expand to the directory that holds the fixture files.
platform::IniFile Fixture(const char* name) {
  return platform::IniFile(std::string(NELVO_SETTINGS_FIXTURES) + "/" + name);
}

TEST(SettingsKeysTest, TheControllerReadsEveryKeyOfItsFixture) {
  const platform::IniFile ini = Fixture("Controller.ini");
  // Stops here if the fixture was not loaded; otherwise an empty file could show up as a long list
  // of wrong values below.
  ASSERT_TRUE(ini.SectionExists("MachineSettings"));
  TControllerInfo info;
  ASSERT_EQ(info.ReadIni(ini), 0);

  const TJogInfo& jog = info.JogInfo();
  const std::array<const char*, 3> captions{"Fine", "Middle", "Coarse"};
  for (int mode = 0; mode < 3; ++mode) {
    EXPECT_EQ(jog.Caption(mode), captions[static_cast<size_t>(mode)]);
    for (int axis = 0; axis < 4; ++axis) {
      // Mode 0 holds 2 to 5, mode 1 holds 102 to 105 and mode 2 holds 202 to 205, so no two slots
      // share a number.
      EXPECT_EQ(jog.StepValue(mode, axis), 100 * mode + axis + 2) << mode << " " << axis;
    }
  }
  // The gear ratio stands in for the resolution keys.
  const std::array<int32_t, 4> nominator{1, 2, 3, 4};
  const std::array<int32_t, 4> denominator{400, 500, 800, 1000};
  const core::TCVector r0(1.5, -2.5, 3.25, 4);
  const core::TCVector g92(0.1, 0.2, 0.3, 0.4);
  for (int axis = 0; axis < 4; ++axis) {
    const auto i = static_cast<size_t>(axis);
    EXPECT_EQ(info.Gear().Nominator[axis], nominator[i]);
    EXPECT_EQ(info.Gear().Denominator[axis], denominator[i]);
    // Axis 0 gives 1 / 400 = 0.0025. Without the cast the integer division would give 0.
    EXPECT_DOUBLE_EQ(info.Resolution().GetItem(axis),
                     static_cast<double>(nominator[i]) / denominator[i]);
    EXPECT_DOUBLE_EQ(info.R0().GetItem(axis), r0.GetItem(axis));
    EXPECT_DOUBLE_EQ(info.ActG92Ofs().GetItem(axis), g92.GetItem(axis));
  }
  EXPECT_DOUBLE_EQ(info.MaxSpeed(), 12000);
  EXPECT_DOUBLE_EQ(info.MaxFeed(), 1500);
  EXPECT_DOUBLE_EQ(info.G00Feed(), 2500);
  EXPECT_DOUBLE_EQ(info.SpeedOverride(), 45);
  EXPECT_DOUBLE_EQ(info.RadiusError(), 0.05);
  EXPECT_DOUBLE_EQ(info.a1(), 120);
  EXPECT_DOUBLE_EQ(info.a2(), -140);
  EXPECT_EQ(info.ApplicationTimeOut(), 2500u);
  EXPECT_TRUE(info.PauseOnApplicationTimeout());

  const TManualFeedConfig& feed = info.ManualFeedConfig();
  for (int axis = 0; axis < 4; ++axis) {
    // Axis 2, for example, expects 13, 603, 8 and -33.
    EXPECT_DOUBLE_EQ(feed.vMin(axis), 11 + axis);
    EXPECT_DOUBLE_EQ(feed.vMax(axis), 601 + axis);
    EXPECT_DOUBLE_EQ(feed.a1(axis), 6 + axis);
    EXPECT_DOUBLE_EQ(feed.a2(axis), -31 - axis);
  }

  // Switch k of the order x Min, x Max, y Min ... a Max.
  for (int k = 0; k < 8; ++k) {
    // k / 2 picks the axis and k % 2 the end, so k = 5 is the Max switch of z, with channel 6.
    const TAxisIO& axis = info.AxisIOGroup().Axis(k / 2);
    const TLimitIO& limit = k % 2 == 0 ? axis.LimitMin() : axis.LimitMax();
    SCOPED_TRACE(k);
    EXPECT_EQ(limit.ChannelNo(), k + 1);
    // The bits of k choose the flags, and the last three are the inverse of the first three. For k
    // = 5, binary 101, Invert and the trigger edge are on and Enabled is off, so Capture is off,
    // the negative lock on and the positive lock off.
    EXPECT_EQ(limit.InvertDef(), (k & 1) != 0);
    EXPECT_EQ(limit.Enabled(), ((k >> 1) & 1) != 0);
    EXPECT_EQ(limit.CaptureTriggerEdge(), ((k >> 2) & 1) != 0);
    EXPECT_EQ(limit.Capture(), (k & 1) == 0);
    EXPECT_EQ(limit.AxisLockNegDef(), ((k >> 1) & 1) == 0);
    EXPECT_EQ(limit.AxisLockPosDef(), ((k >> 2) & 1) == 0);
  }

  for (int n = 0; n < core::TWorkPieceGroup::WorkPieceCount; ++n) {
    for (int axis = 0; axis < 4; ++axis) {
      // Workpiece 2 on axis 3 expects 23.5. The axis stays below 10, so no value occurs twice.
      EXPECT_DOUBLE_EQ(info.WPG().WPx(n).GetItem(axis), n * 10 + axis + 0.5) << n << " " << axis;
    }
  }

  TMotorController motor;
  ASSERT_EQ(motor.ReadIni(ini), 0);
  EXPECT_FALSE(motor.EnableActiveHigh());
  const std::array<bool, 4> clock{false, true, false, true};
  // Differs from the clock list on axes 0, 1 and 3, so reading one list's keys into the other
  // fails.
  const std::array<bool, 4> direction{true, false, false, false};
  for (int axis = 0; axis < 4; ++axis) {
    EXPECT_EQ(motor.ClkActiveHigh(axis), clock[static_cast<size_t>(axis)]) << axis;
    EXPECT_EQ(motor.DirActiveHigh(axis), direction[static_cast<size_t>(axis)]) << axis;
  }

  TMachineInfo machine;
  ASSERT_EQ(machine.ReadIni(ini), 0);
  // Each travel differs from the 300 that a missing key gives.
  EXPECT_TRUE(machine.MachineMax().Equal(core::TCVector(310, 320, 330, 340), 0));
}

TEST(SettingsKeysTest, TheCncParametersReadEveryKeyOfTheirFixture) {
  const platform::IniFile ini = Fixture("CncParams.ini");
  ASSERT_TRUE(ini.SectionExists("RS232"));
  TCncParams params;
  ASSERT_EQ(params.ReadIni(ini), 0);
  EXPECT_EQ(params.ComSettings().Baudrate, 57600);
  EXPECT_EQ(params.ComSettings().ComPort, "COM7");
  EXPECT_TRUE(params.ResolutionAux().Equal(core::TCVector(0.02, 0.03, 0.04, 0.05), 0));
  // The values 1 to 4 are all different, so two exchanged keys are noticed.
  EXPECT_EQ(params.IMaxActiveHigh, 1);
  EXPECT_EQ(params.EnableActiveHigh, 2);
  EXPECT_EQ(params.HalfStepActiveHigh, 3);
  EXPECT_EQ(params.FullStepOn, 4);
  EXPECT_TRUE(params.HighSpeed());
  EXPECT_FALSE(params.WithLAHB());
  EXPECT_FALSE(params.Animation());
  EXPECT_EQ(params.TurretCount(), 3);
  const std::array<int32_t, 4> tools{6, 8, 10, 12};
  for (size_t n = 0; n < tools.size(); ++n) {
    EXPECT_EQ(params.Turret[n].ToolCount, tools[n]) << n;
    // Turrets 1 and 3 are the manual ones.
    EXPECT_EQ(params.Turret[n].ManualTurret, n % 2 == 1) << n;
  }
  // The total covers all four entries, 6 + 8 + 10 + 12 = 36, although TurretCount is 3; the first
  // three alone make 24.
  EXPECT_EQ(params.ToolCount(), 36);
  EXPECT_EQ(params.SimulatorInfo().Port, "COM3");
  EXPECT_FALSE(params.CloseAfterCompilation());
  EXPECT_TRUE(params.HandWheelInstalled());
}

}  // namespace
}  // namespace nelvo::machine
