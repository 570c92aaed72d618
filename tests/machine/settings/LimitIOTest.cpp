/*
 * Exercises the limit switches of four axes, a Min and a Max on each, through the group, one axis
 * and one switch. For inversion and the axis locks there are two values: the configured one, read
 * through the Def getters, and the one in force. Reading a file sets both, the plain setters
 * change only the one in force, and writing stores the configured one. Lock queries combine the
 * locks in force with the State given at run time, and capture queries combine Capture with
 * Captured.
 */
#include "machine/settings/LimitIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "tests/machine/settings/ReportRecorder.h"

namespace nelvo::machine {
namespace {

using platform::IniFile;

// Gives eight pointers in the order x Min, x Max, y Min and so on to a Max. The group keeps
// ownership, so they hold only while it lives and its axes are not replaced.
std::vector<TLimitIO*> AllSwitches(TAxisIOGroup& group) {
  std::vector<TLimitIO*> switches;
  for (int i = 0; i < TAxisIOGroup::AxisCount; ++i) {
    switches.push_back(&group.GetAxis(i).LimitMin());
    switches.push_back(&group.GetAxis(i).LimitMax());
  }
  return switches;
}

TEST(LimitIOTest, AFileWithoutTheSectionGivesIdleSwitches) {
  TAxisIOGroup group("AxisIOGroup");
  EXPECT_EQ(group.ReadIni(IniFile()), 0);
  for (TLimitIO* s : AllSwitches(group)) {
    EXPECT_EQ(s->ChannelNo(), 0);
    EXPECT_FALSE(s->Invert() || s->InvertDef() || s->Enabled() || s->Capture() ||
                 s->CaptureTriggerEdge() || s->AxisLockNeg() || s->AxisLockPos() ||
                 s->AxisLockNegDef() || s->AxisLockPosDef());
    EXPECT_EQ(s->Module(), "In0");
    // Every switch is made active so that the lock check below means something: with nothing
    // enabled and no lock set, active switches must still lock nothing.
    s->SetState(true);
  }
  EXPECT_FALSE(group.AnyMinMaxLocked());
  EXPECT_TRUE(group.CaptureSucceeded());
}

TEST(LimitIOTest, TheWrittenSectionHoldsTheFiftySixKeysInFileOrder) {
  std::vector<std::string> expected;
  // The loops give the file order: axis first, then Min before Max, then the item. That makes 4 *
  // 2 * 7 = 56 keys.
  for (const char* axis : {"xAxis.", "yAxis.", "zAxis.", "aAxis."}) {
    for (const char* limit : {"Min", "Max"}) {
      for (const char* item : {".ChannelNo", ".Invert", ".Enabled", ".CaptureTrigEdge", ".Capture",
                               ".AxisLockNeg", ".AxisLockPos"}) {
        expected.push_back(std::string(axis) + limit + item);
      }
    }
  }
  IniFile ini;
  TAxisIOGroup("AxisIOGroup").WriteIni(ini);
  EXPECT_EQ(ini.ReadSection("LimitSwitches"), expected);
  EXPECT_EQ(expected.size(), 56u);
}

TEST(LimitIOTest, ReadingPutsTheConfigurationInForceAndWritingStoresTheConfiguration) {
  IniFile ini;
  ini.SetText(
      "[limitswitches]\nzAxis.Max.ChannelNo=17\nzAxis.Max.Invert=1\nzAxis.Max.Enabled=1\n"
      "zAxis.Max.CaptureTrigEdge=1\nzAxis.Max.Capture=1\nzAxis.Max.AxisLockNeg=1\n"
      "zAxis.Max.AxisLockPos=1\nxAxis.Min.AxisLockPos=1\n");
  TAxisIOGroup group("AxisIOGroup");
  ASSERT_EQ(group.ReadIni(ini), 0);
  TLimitIO& s = group.GetAxis(2).LimitMax();
  EXPECT_EQ(s.ChannelNo(), 17);
  EXPECT_TRUE(s.Invert() && s.InvertDef() && s.Enabled() && s.CaptureTriggerEdge() && s.Capture() &&
              s.AxisLockNeg() && s.AxisLockNegDef() && s.AxisLockPos() && s.AxisLockPosDef());
  // The Min switch of the same axis has no keys in the text, so it must stay off; a mix-up of the
  // two ends would show here.
  EXPECT_FALSE(group.GetAxis(2).LimitMin().Enabled());
  EXPECT_TRUE(group.GetAxis(0).LimitMin().AxisLockPos());

  // The driver's decoding changes what is in force; the file keeps the configuration.
  s.SetInvert(false);
  s.SetAxisLockNeg(false);
  s.SetAxisLockPos(false);
  IniFile out;
  group.WriteIni(out);
  EXPECT_EQ(out.ReadString("LimitSwitches", "zAxis.Max.Invert", ""), "1");
  EXPECT_EQ(out.ReadString("LimitSwitches", "zAxis.Max.AxisLockNeg", ""), "1");
  EXPECT_EQ(out.ReadString("LimitSwitches", "zAxis.Max.AxisLockPos", ""), "1");

  // Reading the written text and writing it again must give the same text, so no key is lost or
  // altered on the way.
  TAxisIOGroup again("AxisIOGroup");
  again.ReadIni(out);
  IniFile second;
  again.WriteIni(second);
  EXPECT_EQ(second.GetText(), out.GetText());
}

TEST(LimitIOTest, LocksNeedAnEnabledActiveSwitchThatLocksADirection) {
  // The group's answer needs Enabled, the axis's two answers do not. In the second row the switch
  // is disabled but active with a positive lock: anyLocked is false while lockedPos is true. The
  // last row shows that the locked direction comes from the lock flags, not from the end the
  // switch sits at.
  struct Case {
    const char* name;
    bool max;  // the Max switch of y, else its Min switch
    bool enabled, state, lockNeg, lockPos;
    bool anyLocked, lockedNeg, lockedPos;
  };
  const Case cases[] = {
      {"enabled active positive lock", false, true, true, false, true, true, false, true},
      {"disabled switch", false, false, true, false, true, false, false, true},
      {"inactive switch", false, true, false, true, true, false, false, false},
      {"active switch without a lock", false, true, true, false, false, false, false, false},
      {"Max switch locking negative", true, true, true, true, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAxisIOGroup group("AxisIOGroup");
    TAxisIO& axis = group.GetAxis(1);
    TLimitIO& s = c.max ? axis.LimitMax() : axis.LimitMin();
    s.SetEnabled(c.enabled);
    s.SetState(c.state);
    s.SetAxisLockNeg(c.lockNeg);
    s.SetAxisLockPos(c.lockPos);
    EXPECT_EQ(group.AnyMinMaxLocked(), c.anyLocked);
    // The axis locks follow State and the lock in force, whatever Enabled says.
    EXPECT_EQ(axis.LockedNeg(), c.lockedNeg);
    EXPECT_EQ(axis.LockedPos(), c.lockedPos);
  }
}

TEST(LimitIOTest, CaptureSucceedsUnlessAnArmedSwitchHasNotCaptured) {
  TAxisIOGroup group("AxisIOGroup");
  TLimitIO& s = group.GetAxis(3).LimitMax();
  s.SetCapture(true);
  // One armed switch without a capture is enough to fail the whole group; the seven unarmed ones
  // do not count.
  EXPECT_FALSE(group.CaptureSucceeded());
  s.SetCaptured(true);
  EXPECT_TRUE(group.CaptureSucceeded());
  s.SetPosition(12.5);
  // The reset also disarms the switch, so another capture needs SetCapture(true) again.
  s.ResetCaptureInfo();
  EXPECT_FALSE(s.Capture() || s.Captured());
  EXPECT_EQ(s.Position(), 0);
}

TEST(LimitIOTest, AxisIndicesOutsideTheGroupAreRefused) {
  TAxisIOGroup group("AxisIOGroup");
  for (int index : {4, -1}) {
    try {
      group.GetAxis(index);
      ADD_FAILURE() << index;
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), "access to undefined Axus");
    }
    EXPECT_THROW(group.SetAxis(index, std::make_unique<TAxisIO>("eAxis.")), platform::Exception);
  }
  EXPECT_THROW(group.SetAxis(0, nullptr), platform::Exception);
  TAxisIO* replaced = &group.GetAxis(0);
  // SetAxis hands the old axis back to the caller. Holding it in previous keeps it alive, so the
  // address comparisons below are between two living objects.
  auto previous = group.SetAxis(0, std::make_unique<TAxisIO>("xAxis."));
  EXPECT_EQ(previous.get(), replaced);
  EXPECT_NE(&group.GetAxis(0), replaced);
}

TEST(LimitIOTest, AChannelOutsideAByteTakesItsDefaultAndTheReadGoesOn) {
  IniFile ini;
  ini.SetText(
      "[LimitSwitches]\nxAxis.Max.ChannelNo=300\nxAxis.Max.Enabled=1\n"
      "yAxis.Min.ChannelNo=-1\nyAxis.Min.Enabled=1\naAxis.Max.ChannelNo=255\n");
  // Has to exist before ReadIni, since it records only what is reported during its lifetime.
  test::ReportRecorder reports;
  TAxisIOGroup group("AxisIOGroup");
  // The -1 reports that some value was refused, not that reading stopped: the Enabled keys after
  // the bad channels still take effect. 300 and -1 lie outside 0 to 255, while 255 itself is
  // accepted.
  EXPECT_EQ(group.ReadIni(ini), -1);
  EXPECT_EQ(group.GetAxis(0).LimitMax().ChannelNo(), 0);
  EXPECT_TRUE(group.GetAxis(0).LimitMax().Enabled());
  EXPECT_EQ(group.GetAxis(1).LimitMin().ChannelNo(), 0);
  EXPECT_TRUE(group.GetAxis(1).LimitMin().Enabled());
  EXPECT_EQ(group.GetAxis(3).LimitMax().ChannelNo(), 255);
  EXPECT_EQ(
      reports.texts(),
      (std::vector<std::string>{
          "Invalid value in settings [LimitSwitches] xAxis.Max.ChannelNo=300, default 0 used",
          "Invalid value in settings [LimitSwitches] yAxis.Min.ChannelNo=-1, default 0 used"}));
}

TEST(LimitIOTest, TheShortFormsUseTheSwitchNamesAlone) {
  IniFile ini;
  ini.SetText("[LimitSwitches]\nMax.ChannelNo=3\nMax.AxisLockNeg=1\n");
  TAxisIO axis("xAxis.");
  // Without a group the axis adds no prefix, so it looks for "Max.ChannelNo" although it was built
  // with "xAxis.".
  axis.ReadIni(ini);
  EXPECT_EQ(axis.LimitMax().ChannelNo(), 3);
  EXPECT_TRUE(axis.LimitMax().AxisLockNeg());
  IniFile out;
  axis.LimitMin().WriteIni(out);
  EXPECT_EQ(out.ReadSection("LimitSwitches").front(), "Min.ChannelNo");
}

}  // namespace
}  // namespace nelvo::machine
