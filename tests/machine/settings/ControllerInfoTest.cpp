/*
 * Checks TControllerInfo as a store for machine settings and as a mirror of the controller's
 * status. Settings go through ReadIni and WriteIni, and the round-trip tests compare a second
 * object, or a second written file, with the first. Some values are corrected silently while
 * others are reported and make ReadIni return -1, so the tests watch the messages as well as the
 * results. Status arrives through updateStatus, whose second argument decides which fields are
 * taken over.
 */
#include "machine/settings/ControllerInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "tests/machine/settings/ReportRecorder.h"

namespace nelvo::machine {
namespace {

using core::TCVector;
using platform::IniFile;

IniFile FromText(const char* text) {
  IniFile ini;
  ini.SetText(text);
  return ini;
}

// The process separator is "," for the test's length, as under a German locale.
class CommaSeparator {
public:
  CommaSeparator() : previous_(platform::DecimalSeparator()) { platform::SetDecimalSeparator(','); }
  // The separator is shared by the whole process, so it has to be put back even when a test ends
  // early, or later tests would format numbers with a comma.
  ~CommaSeparator() { platform::SetDecimalSeparator(previous_); }

private:
  char previous_;
};

TEST(ControllerInfoTest, CreationAndAnEmptyFileGiveTheirDefaults) {
  TControllerInfo info;
  EXPECT_EQ(info.ApplicationTimeOut(), 10000u);
  EXPECT_EQ(info.RadiusError(), 0.02);
  EXPECT_EQ(info.aI(), 200);
  EXPECT_EQ(info.aII(), -200);
  EXPECT_TRUE(info.ManualMode());
  EXPECT_EQ(info.Flags(), 0u);
  EXPECT_EQ(info.Gear().Denominator, TJogInt32Vector(1, 1, 1, 1));
  EXPECT_EQ(info.AxisIOGroup().Name(), "AxisIOGroup");

  test::ReportRecorder reports;
  // Reading an empty file is not neutral: it replaces creation values with the reader's defaults.
  // The application time-out drops from 10000 to 1000, and a1 becomes 100 although aI started at
  // 200.
  ASSERT_EQ(info.ReadIni(IniFile()), 0);
  EXPECT_TRUE(info.Resolution().Equal(TCVector(1.0), 0));
  EXPECT_EQ(info.MaxSpeed(), 10000);
  EXPECT_EQ(info.MaxFeed(), 1000);
  EXPECT_EQ(info.G00Feed(), 1000);
  EXPECT_EQ(info.SpeedOverride(), 30);
  EXPECT_EQ(info.a1(), 100);
  EXPECT_EQ(info.a2(), -100);
  EXPECT_EQ(info.RadiusError(), 0.02);
  EXPECT_EQ(info.ApplicationTimeOut(), 1000u);
  EXPECT_FALSE(info.PauseOnApplicationTimeout());
  EXPECT_EQ(info.JogInfo().StepValue(2, 0), 100);
  EXPECT_EQ(info.ManualFeedConfig().vMax(0), 500);
  EXPECT_TRUE(reports.texts().empty());
}

TEST(ControllerInfoTest, TheReadersOwnCorrectionsAreSilent) {
  struct Case {
    const char* text;
    // A pointer to the getter lets one loop check different settings.
    double (TControllerInfo::*get)() const;
    double expected;
  };
  // A feed of 0 or below becomes 2000, not the 1000 used when the key is absent. RadiusError has a
  // floor of 0.001: 0.0005 is raised to it, and 0.001 itself passes. None of these corrections
  // changes the return value of 0.
  const Case cases[] = {
      {"[MachineSettings]\nMaxFeed=0\n", &TControllerInfo::MaxFeed, 2000},
      {"[MachineSettings]\nMaxFeed=-3\n", &TControllerInfo::MaxFeed, 2000},
      {"[MachineSettings]\nMaxSpeed=0\n", &TControllerInfo::MaxSpeed, 10000},
      {"[MachineSettings]\nG00Feed=-1\n", &TControllerInfo::G00Feed, 2000},
      {"[MachineSettings]\nRadiusError=0.0005\n", &TControllerInfo::RadiusError, 0.001},
      {"[MachineSettings]\nRadiusError=0.001\n", &TControllerInfo::RadiusError, 0.001},
      {"[MachineSettings]\nMaxFeed=1500.5\n", &TControllerInfo::MaxFeed, 1500.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::ReportRecorder reports;
    TControllerInfo info;
    EXPECT_EQ(info.ReadIni(FromText(c.text)), 0);
    EXPECT_EQ((info.*c.get)(), c.expected);
    EXPECT_TRUE(reports.texts().empty());
  }
}

TEST(ControllerInfoTest, TheGearRatioIsTheResolution) {
  TControllerInfo info;
  info.ReadIni(FromText(
      "[MachineSettings]\nResolutionx=0.5\nResolutiony=0.5\nNominator0=1\nDenominator0=400\n"
      "Nominator2=-1\nDenominator2=200\n"));
  // Nominator over denominator gives 1 / 400 = 0.0025, and the stored Resolutionx of 0.5 is
  // ignored. The y axis has no gear keys, so it gets 1 / 1 = 1, again not 0.5.
  EXPECT_EQ(info.Resolution().x(), 0.0025);
  EXPECT_EQ(info.Resolution().y(), 1);
  EXPECT_EQ(info.Resolution().z(), -0.005);  // a negative gear turns the axis round
  EXPECT_EQ(info.mGetResolution(0), 0.0025);
}

TEST(ControllerInfoTest, WrittenSettingsReadBackUnderACommaLocale) {
  CommaSeparator comma;
  TControllerInfo info;
  info.ReadIni(IniFile());
  info.SetMaxFeed(1234.5);
  info.SetMaxSpeed(24000);
  info.SetG00Feed(3000.25);
  info.SetSpeedOverride(45);
  info.Seta1(150.5);
  info.Seta2(-175);
  info.SetRadiusError(0.005);
  info.SetApplicationTimeOut(2500);
  info.mSetPauseOnApplicationTimeout(true);
  info.R0() = TCVector(1, 2, -3.5, 4);
  info.ActG92Ofs() = TCVector(0.5, 0, 0, -1);
  info.Gear().Nominator.Assign(1, 2, 3, 4);
  info.Gear().Denominator.Assign(400, 200, 100, 360);
  // The resolution follows the gear only at the next read; the dialog sets both.
  for (int axis = 0; axis < 4; ++axis) {
    info.SetResolution(
        axis, static_cast<double>(info.Gear().Nominator[axis]) / info.Gear().Denominator[axis]);
  }
  info.JogInfo().SetStepValue(0, 1, 3);
  info.ManualFeedConfig().Seta1(2, 8);
  info.AxisIOGroup().GetAxis(3).LimitMin().SetEnabled(true);
  info.WPG().WPx(4) = TCVector(5, 6, 7, 8);
  IniFile ini;
  ASSERT_EQ(info.WriteIni(ini), 0);
  // The file must hold a point whatever the process separator is, so that settings can be moved
  // between locales.
  EXPECT_EQ(ini.ReadString("MachineSettings", "MaxFeed", ""), "1234.5");
  EXPECT_EQ(ini.ReadString("AutomaticFeedConfig", "a1", ""), "150.5");

  TControllerInfo back;
  ASSERT_EQ(back.ReadIni(ini), 0);
  EXPECT_EQ(back.MaxFeed(), 1234.5);
  EXPECT_EQ(back.G00Feed(), 3000.25);
  EXPECT_EQ(back.RadiusError(), 0.005);
  EXPECT_EQ(back.ApplicationTimeOut(), 2500u);
  EXPECT_TRUE(back.PauseOnApplicationTimeout());
  EXPECT_TRUE(back.R0().Equal(TCVector(1, 2, -3.5, 4), 0));
  // The second to fourth axes follow from 2 / 200, 3 / 100 and 4 / 360. They are compared without
  // tolerance, so the reader has to reach exactly the same doubles.
  EXPECT_TRUE(back.Resolution().Equal(TCVector(1.0 / 400, 0.01, 0.03, 4.0 / 360), 0));
  EXPECT_EQ(back.JogInfo().StepValue(0, 1), 3);
  EXPECT_EQ(back.ManualFeedConfig().a1(2), 8);
  EXPECT_TRUE(back.AxisIOGroup().GetAxis(3).LimitMin().Enabled());
  EXPECT_TRUE(back.WPG().WPx(4).Equal(TCVector(5, 6, 7, 8), 0));
  // Every setting came back: writing again gives the same file.
  IniFile again;
  back.WriteIni(again);
  // Comparing the whole text also covers settings that have no check of their own above.
  EXPECT_EQ(again.GetText(), ini.GetText());
}

// A zero gear once stopped the read half-way, and the shut-down write then
// replaced the operator's later sections with defaults.
TEST(ControllerInfoTest, AZeroGearFallsBackAloneAndTheLaterSectionsAreStillRead) {
  const IniFile ini = FromText(
      "[MachineSettings]\nDenominator0=0\nNominator1=1\nDenominator1=400\nG92Ofsx=2.5\n"
      "[WORKPIECES]\nW3.x=1.5\nW3.y=2.5\nW3.z=-3\n"
      "[LimitSwitches]\nxAxis.Min.Enabled=1\n"
      "[LPCController]\nPauseOnApplicationTimeout=1\n");
  // Used twice, on the object first read and on one read from its written file, so a later section
  // that was lost in either step is noticed. The first axis ends at 1 / 1 = 1 because only its
  // denominator fell back; the second keeps 1 / 400 = 0.0025, and the fourth component of W3,
  // absent from the text, is 0.
  const auto check = [](const TControllerInfo& info) {
    EXPECT_TRUE(info.Resolution().Equal(TCVector(1, 0.0025, 1, 1), 0));
    EXPECT_TRUE(info.WPG().WPx(3).Equal(TCVector(1.5, 2.5, -3, 0), 0));
    EXPECT_TRUE(info.AxisIOGroup().GetAxis(0).LimitMin().Enabled());
    EXPECT_EQ(info.ActG92Ofs().x(), 2.5);
    EXPECT_TRUE(info.PauseOnApplicationTimeout());
  };
  test::ReportRecorder reports;
  TControllerInfo info;
  EXPECT_EQ(info.ReadIni(ini), -1);
  EXPECT_EQ(reports.texts(),
            (std::vector<std::string>{
                "Invalid value in settings [MachineSettings] Denominator0=0, default 1 used"}));
  check(info);

  IniFile written;
  info.WriteIni(written);
  TControllerInfo back;
  // A clean result of 0 shows that the replacement was written, not the zero: after one read and
  // write the file no longer contains the bad gear.
  EXPECT_EQ(back.ReadIni(written), 0);
  check(back);
}

TEST(ControllerInfoTest, FlagsAndResolutionIndices) {
  TControllerInfo info;
  // SetFlags works on the bits of its mask and leaves the others: 0x06 sets two bits, and clearing
  // 0x02 leaves 0x04.
  info.SetFlags(0x06, true);
  info.SetFlags(0x02, false);
  EXPECT_EQ(info.Flags(), 0x04u);
  try {
    // The getter throws on a bad index, while SetResolution returns -1 and changes nothing, as the
    // all-zero vector below confirms. Callers of the setter have to check its result.
    info.mGetResolution(4);
    ADD_FAILURE();
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.what(), "Index of Vector Resolution out of bounds");
  }
  EXPECT_THROW(info.mGetResolution(-1), platform::Exception);
  EXPECT_EQ(info.SetResolution(4, 0.5), -1);
  EXPECT_EQ(info.SetResolution(-1, 0.5), -1);
  EXPECT_TRUE(info.Resolution().Equal(TCVector(0.0), 0));
  EXPECT_EQ(info.SetResolution(3, 0.5), 0);
  EXPECT_EQ(info.mGetResolution(3), 0.5);
  EXPECT_EQ(info.SetJogMode(1), 0);
  // Setting the jog mode shows up in JogInfo, so the two are not independent settings.
  EXPECT_TRUE(info.JogInfo().Enabled());
}

TEST(ControllerInfoTest, StatusUpdatesTakeTheirFieldsAndStateBitsReadOut) {
  EXPECT_EQ(pfCNC_V0_REACHD_Mask, 0x100u);
  EXPECT_EQ(pfCNC_M00S_PAUSED, 0x800u);

  TControllerInfo info;
  TControllerStatus full;
  full.M0 = TCVector(1, 2, 3, 4);
  // 0x08 alone means automatic is on but not running; the later 0x28 adds 0x20, and
  // ControllerRunning turns true.
  full.ProcessingState = 0x08;
  full.DigitalIn = {7, 9};
  info.updateStatus(full, csStatusRead);
  EXPECT_TRUE(info.AutomaticOn());
  EXPECT_FALSE(info.ControllerRunning());
  // Of the two input words sent, 7 and 9, a status read takes over just the first, and the second
  // stays 0.
  EXPECT_EQ(info.DigitalIn(), (std::array<uint32_t, 2>{7, 0}));

  TControllerStatus query;
  // M0 is deliberately not filled in here: if the keep-alive query copied it, the position from
  // the full status would be overwritten.
  query.ProcessingState = 0x28;
  query.FreeBuf = 512;
  info.updateStatus(query, csKeepAliveQuery);
  EXPECT_TRUE(info.ControllerRunning());
  EXPECT_EQ(info.FreeBuf(), 512u);
  EXPECT_TRUE(info.M0().Equal(TCVector(1, 2, 3, 4), 0));  // the keep-alive query leaves M0

  info.SetToolNo(5);
  TControllerInfo old;
  // The copy carries the tool number along with the state bits and the position, even though the
  // tool was set by SetToolNo and not by a status update.
  old.CopyStatusFrom(info);
  EXPECT_EQ(old.ToolNo(), 5);
  EXPECT_EQ(old.ProcessingState(), 0x28u);
  EXPECT_TRUE(old.M0().Equal(TCVector(1, 2, 3, 4), 0));
}

}  // namespace
}  // namespace nelvo::machine
