/*
 * Checks how the driver configures the board: the frames it sends, the codes it returns when a
 * reply fails, and how it keeps its own settings. A test changes values in ControllerInfo, calls a
 * driver method and compares the raw payloads recorded by the fake board, which pins scaling, byte
 * order and frame order. Tests that need a link without the connect traffic start with
 * Connected(), which clears it. Answers queued on the fake replace the board's usual reply to that
 * command, and a fake dialog plays the operator who applies new values.
 */
#include <gtest/gtest.h>

#include "machine/arm7/LPCConfigurationDialog.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/StateBits.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/machine/arm7/LpcFixture.h"

namespace nelvo::test {
namespace {

namespace wire = machine::protocol;
using Bytes = std::vector<uint8_t>;
using core::TCVector;

class LPCSetupTest : public LpcFixture {
protected:
  // Each payload as far as the expected text reaches.
  static std::vector<std::string> Prefixes(const std::vector<Bytes>& payloads,
                                           const std::vector<std::string>& expected) {
    std::vector<std::string> got;
    for (size_t i = 0; i < payloads.size(); ++i) {
      const std::string hex = ToHex(payloads[i]);
      // A payload beyond the end of the expected list keeps its full text, so an extra frame makes
      // the comparison fail instead of being cut away. A missing frame fails it too, because the
      // result is then shorter.
      const size_t n = i < expected.size() ? expected[i].size() : hex.size();
      got.push_back(hex.substr(0, n));
    }
    return got;
  }
  // Returns a reference into the driver's own data, so a setter called on it changes the record
  // the driver computes next. Axes count from 0 for x to 3 for a.
  machine::TLimitIO& Min(int axis) {
    return lpc->ControllerInfo().AxisIOGroup().GetAxis(axis).LimitMin();
  }
  machine::TLimitIO& Max(int axis) {
    return lpc->ControllerInfo().AxisIOGroup().GetAxis(axis).LimitMax();
  }
};

TEST_F(LPCSetupTest, ConnectSendsTheWholeConfiguration) {
  const uint64_t start = clock.TickCount();
  // Connect is called directly because Connected() would clear the very payloads and memo lines
  // that are compared below.
  ASSERT_EQ(lpc->Connect(), 0);
  const std::vector<std::string> expected{
      "AC 01 01",     // identity
      "B4 1E 01 00",  // limit switches, the whole record
      "F8 02 00 00",  // first status
      "CA 04",        // motor polarity
      "BF 11 01",     // resolution
      "BF 21 02",     // gear ratios
      "FC 02",        // maximum feed
      "C8 02",        // maximum spindle speed
      "B5 21 01",     // feed ramp
      "C2 21 00",     // manual feed
      "D8 02",        // jog-key time-out
      "DE 04",        // application time-out
      "B6 08",        // acceleration
      "B1 03 00",     // jog steps of x, y, z, a
      "B1 03 01",
      "B1 03 02",
      "B1 03 03",
      "B4 04 01 03 02",     // invert mask
      "B4 04 01 07 02 00",  // nothing locked negative
      "B4 04 01 05 02 00",  // nothing locked positive
      "B4 02 00 00",        // limit-switch state
      "AA 12 01 01",        // G92 offsets
      "EF 00",              // work-piece zero
  };
  // Comparing whole lists checks the order and the number of frames as well as their first bytes.
  EXPECT_EQ(Prefixes(fake->Payloads(), expected), expected);
  EXPECT_TRUE(MemoHas("LPCDRV: Motor configuration: SUCCESS"));
  EXPECT_TRUE(MemoHas("LPCDRV: Init manual feed configuration: SUCCESS"));
  EXPECT_TRUE(MemoHas("LPCDRV: Limit switch configuration: SUCCESS"));
  EXPECT_EQ(clock.TickCount() - start, 570u);  // 50 + the setup's 420 + 50 + 50
  EXPECT_TRUE(errors.empty());
}

// Covers the setup alone, the 420 ms term in the sum above. The clock is manual and the test does
// not advance it, so the difference is exactly the time the driver itself paused.
TEST_F(LPCSetupTest, SetupPausesFourHundredTwentyMilliseconds) {
  Connected();
  const uint64_t start = clock.TickCount();
  EXPECT_EQ(lpc->SetupController(), 0);
  EXPECT_EQ(clock.TickCount() - start, 420u);
}

TEST_F(LPCSetupTest, ResolutionInNanometresAndGearRatios) {
  Connected();
  lpc->ControllerInfo().Gear().Nominator.mSetValue(0, 1);
  lpc->ControllerInfo().Gear().Denominator.mSetValue(0, 400);
  EXPECT_EQ(lpc->SetResolution(TCVector(0.0025, 0.001, 0.01, 1)), 0);
  EXPECT_EQ(SentHex(),
            (std::vector<std::string>{
                "BF 11 01 C4 09 00 00 E8 03 00 00 10 27 00 00 40 42 0F 00",
                "BF 21 02 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 90 01 00 00 01 00 00 00 "
                "01 00 00 00 01 00 00 00"}));
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().Resolution().x(), 0.0025);
  EXPECT_TRUE(MemoHas("LPCDRV: Set resolution x-axis: 2500.0000 um"));
  // One lost reply does not fail the call. Further down, a bare reply with the right code followed
  // by silence does, and gives -1.
  fake->Queue(wire::CNC_SET_DEVICE_INFO, FakeTransport::Silent());
  EXPECT_EQ(lpc->SetResolution(TCVector(0.001, 0.001, 0.001, 0.001)), 0);
  fake->Queue(wire::CNC_SET_DEVICE_INFO, FakeTransport::Of(Bytes{191, 0}));
  fake->Queue(wire::CNC_SET_DEVICE_INFO, FakeTransport::Silent());
  EXPECT_EQ(lpc->SetResolution(TCVector(0.001, 0.001, 0.001, 0.001)), -1);
  EXPECT_TRUE(MemoHas("LPCDRV: Device initialisation error, no feedback from controller"));
}

TEST_F(LPCSetupTest, MotorWordHasOnlyTheActiveHighBits) {
  Connected();
  machine::TMotorController& motor = lpc->MotorController();
  // Three polarities are set to active high, and exactly three bits are set in the four data bytes
  // 04 01 04 00.
  motor.SetEnableActiveHigh(true);
  motor.SetClkActiveHigh(0, true);
  motor.SetDirActiveHigh(2, true);
  EXPECT_EQ(lpc->SendMotorConfig(), 0);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"CA 04 04 01 04 00"}));
  fake->ClearPayloads();
  // The state is changed only in the driver's copy, which is enough to make it refuse before a
  // frame is sent.
  lpc->ControllerInfo().SetProcessingState(wire::mbCNC_AUTOMATIC);
  EXPECT_EQ(lpc->SendMotorConfig(), -1);  // never in automatic mode
  EXPECT_TRUE(fake->Payloads().empty());
  EXPECT_TRUE(MemoHas("LPCDRV: Motor configuration: FAILED"));
}

// Accelerations are scaled by 1000 into signed 32-bit numbers: 200 becomes 200000, sent as 40 0D
// 03 00, and -100.0005 becomes -100000, not -100001. The feed ramp sends its three values as
// 16-bit words and fills the rest of the 33 data bytes with zeros.
TEST_F(LPCSetupTest, AccelerationAndFeedRamp) {
  Connected();
  lpc->ControllerInfo().Seta1(200);
  lpc->ControllerInfo().Seta2(-100.0005);
  EXPECT_EQ(lpc->SetAccelleration(), 0);
  lpc->SetFeedRateConfig(machine::TFeedRate{150, 120, 100});
  EXPECT_EQ(SentHex(),
            (std::vector<std::string>{
                "B6 08 40 0D 03 00 60 79 FE FF",
                "B5 21 01 96 00 78 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                "00 00 00 00 00 00 00 00"}));
  EXPECT_TRUE(MemoHas("LPCDRV: Initialize accelleration / deaccelleration profile: SUCCESS"));
  EXPECT_TRUE(MemoHas("LPCDRV: Init feed rate configuration: SUCCESS"));
}

TEST_F(LPCSetupTest, ManualFeedProfile) {
  Connected();
  machine::TManualFeed feed;
  feed.vMax = {2000, 2000, 1000, 500};
  feed.a1 = {30, 30, 30, 30};
  feed.a2 = {-30, -30, -30, -30};
  feed.vMin = {50, 50, 50, 50};
  EXPECT_EQ(lpc->SetManualFeedParams(feed), 0);
  const Bytes sent = fake->Sent().at(0);
  // Three leading bytes and 32 bytes of profile. Each group has a 16-bit word for each of four
  // axes, so two groups of 8 bytes come before a2, which puts it at offset 3 + 16.
  ASSERT_EQ(sent.size(), 35u);
  EXPECT_EQ(ToHex(std::span(sent).first(3)), "C2 21 00");
  EXPECT_EQ(ToHex(std::span(sent).subspan(3 + 16, 2)), "E2 FF");  // a2 of x: -30

  // Three kinds of bad reply follow: the right code with a zero result byte, a different code, and
  // none at all. Each gives 1, while a missing link gives -1.
  fake->Queue(wire::CNC_SET_MANUAL_FEED_CONFIG, FakeTransport::Of(Bytes{194, 1, 0}));
  EXPECT_EQ(lpc->SetManualFeedParams(feed), 1);
  EXPECT_TRUE(MemoHas("LPCDRV: Error on writing controller configuration"));
  fake->Queue(wire::CNC_SET_MANUAL_FEED_CONFIG, FakeTransport::Of(Bytes{0, 1, 1}));
  EXPECT_EQ(lpc->SetManualFeedParams(feed), 1);
  fake->Queue(wire::CNC_SET_MANUAL_FEED_CONFIG, FakeTransport::Silent());
  EXPECT_EQ(lpc->SetManualFeedParams(feed), 1);
  EXPECT_TRUE(MemoHas("LPCDRV: Init manual feed configuration: FAILED"));

  fake->ClearPayloads();
  // 40000 does not fit a signed 16-bit word, whose maximum is 32767. The exception has to come
  // before the transfer, so the board never receives a partly valid profile.
  feed.vMax[3] = 40000;
  EXPECT_THROW(lpc->SetManualFeedParams(feed), platform::ERangeError);
  EXPECT_TRUE(fake->Payloads().empty());
  lpc->Disconnect();
  // Back in range, so that the -1 can only come from the closed link.
  feed.vMax[3] = 500;
  EXPECT_EQ(lpc->SetManualFeedParams(feed), -1);
}

TEST_F(LPCSetupTest, ManualFeedReadBack) {
  Connected();
  // The reply has just two leading bytes, code and length 32, so the profile starts at offset 2
  // and not at 3 as in the frame that writes it.
  Bytes reply(34, 0);
  reply[0] = 194;
  reply[1] = 32;
  reply[2] = 1;
  reply[2 + 16] = 0xE2;  // a2 of x
  reply[2 + 17] = 0xFF;
  fake->Queue(wire::CNC_SET_MANUAL_FEED_CONFIG, FakeTransport::Of(reply));
  wire::TLpcManualFeed feed;
  // A stale value, so that the 0 read afterwards proves the field was overwritten by the reply.
  feed.v[0] = 9;
  EXPECT_EQ(lpc->GetManualFeedParams(feed), 0);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"C2 01 01"}));
  EXPECT_EQ(feed.vMax[0], 1);
  EXPECT_EQ(feed.a2[0], -30);
  EXPECT_EQ(feed.v[0], 0);
}

TEST_F(LPCSetupTest, LimitSwitchRecordFollowsTheBoardsWiring) {
  for (const uint16_t major : {uint16_t{3}, uint16_t{2}}) {
    // Set before connecting, because the driver asks for the identity when it connects. The
    // disconnect at the end of the pass lets the next version take effect.
    fake->identity.HardwareVersion = {major, 0};
    Connected();
    Min(0).SetInvert(true);
    Max(3).SetEnabled(true);
    Max(3).SetAxisLockPos(true);
    Min(2).SetAxisLockNeg(true);  // not enabled: not sent
    Min(1).SetCapture(true);
    wire::TLimitSwitchParams p;
    lpc->CalcLimitSwitchParams(p);
    // The same switch has a different bit on each board: x minimum is 0x01 on version 3 and 0x10
    // on version 2, y minimum is 0x02 and 0x01. The a maximum is 0x80 on both.
    EXPECT_EQ(p.Invert, major == 3 ? 0x01 : 0x10);
    EXPECT_EQ(p.AxisLockPos, 0x80);
    EXPECT_EQ(p.AxisLockNeg, 0);
    EXPECT_EQ(p.Capture, major == 3 ? 0x02 : 0x01);
    lpc->Disconnect();
  }
}

TEST_F(LPCSetupTest, BoardRecordIsDecodedIntoTheSwitches) {
  Connected();
  int changes = 0;
  // Registered after connecting, so switch reads made during the connect are not counted.
  lpc->SetOnLimitSwitchConfigChanged([&](machine::TNelvoController&) { ++changes; });
  fake->switches.State = 0x08;  // x maximum on the standard wiring
  fake->switches.AxisLockedNeg = 0x01;
  fake->switches.Captured = 0x40;
  fake->switches.CapturedPosition = {1500, 0, 0, -20};
  EXPECT_EQ(lpc->GetLimitSwitchState(), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(Max(0).State());
  EXPECT_FALSE(Min(0).State());
  EXPECT_TRUE(Min(1).ReportedLockedNeg());
  EXPECT_TRUE(Min(3).Captured());
  // Captured positions are converted to decimal units: 1500 reads as 1.5 and -20 as -0.02.
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().AxisIOGroup().GetAxis(0).CapturePosition(), 1.5);
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().AxisIOGroup().GetAxis(3).CapturePosition(), -0.02);
  // A lost reply gives 1 when reading the record but -1 when writing it, and the change event is
  // not raised.
  fake->Queue(wire::CNC_SET_LIMIT_SWITCH_CONFIGR, FakeTransport::Silent());
  EXPECT_EQ(lpc->GetLimitSwitchState(), 1);
  EXPECT_EQ(changes, 1);
  fake->Queue(wire::CNC_SET_LIMIT_SWITCH_CONFIGR, FakeTransport::Silent());
  EXPECT_EQ(lpc->SetLimitSwitchConfig(), -1);
}

TEST_F(LPCSetupTest, SwitchByteOperations) {
  Connected();
  // The lock mask is translated before sending, 0x03 to 0x11, while the captured value 5 goes out
  // unchanged.
  lpc->SetLock(0x03);
  lpc->ResetCaptured();
  lpc->SetLimitSwichCaptured(5);
  lpc->ReadLimitSwitches();
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"B4 04 01 04 02 11", "B4 04 01 01 02 00",
                                                 "B4 04 01 01 02 05", "B4 02 00 09"}));
  EXPECT_EQ(machine::TLPCController::InputMaskToEMask(0x03), 0x11);
  EXPECT_EQ(machine::TLPCController::LimitSwitchValueToMask(0x11), 0x03);
}

TEST_F(LPCSetupTest, SettingsOfTheDriver) {
  lpc->SetCursorTimeout(1000);
  lpc->FeedRate() = {5, 6, 7};
  platform::IniFile empty;
  // Keys that are missing bring back the defaults. The values set just before are not kept.
  lpc->ReadIni(empty);
  EXPECT_EQ(lpc->CursorTimeout(), 300u);
  EXPECT_EQ(lpc->FeedRate().dvUp, 100);
  EXPECT_EQ(lpc->FeedRate().dvDn, 100);
  EXPECT_EQ(lpc->FeedRate().TSample, 50u);

  platform::IniFile ini;
  lpc->WriteIni(ini);
  EXPECT_EQ(ini.ReadString("LPCController", "CursorTimeout", ""), "300");
  EXPECT_EQ(ini.ReadString("FeedConfig", "DvUp", ""), "100");
  EXPECT_EQ(ini.ReadString("FeedConfig", "DvDn", ""), "100");
  EXPECT_EQ(ini.ReadString("FeedConfig", "TSample", ""), "50");

  // 70000 exceeds the 16-bit maximum of 65535. The bad entry must not keep the valid DvDn from
  // being read.
  ini.WriteInteger("FeedConfig", "DvUp", 70000);
  ini.WriteInteger("FeedConfig", "DvDn", 80);
  lpc->ReadIni(ini);
  EXPECT_EQ(lpc->FeedRate().dvUp, 100);  // outside its word: the default, reported
  EXPECT_EQ(lpc->FeedRate().dvDn, 80);
  EXPECT_FALSE(reports.texts().empty());
}

// A dialog that applies the values it was given.
class FakeDialog : public machine::TLPCConfigurationDialog {
public:
  explicit FakeDialog(machine::TLPCController& lpc) : mLpc(lpc) {}
  void Fill(machine::TLPCController& controller) override {
    // Keeps the a2 seen at this moment, to show that the driver has already made it negative when
    // it fills the dialog.
    filled = controller.ControllerInfo().a2();
  }
  // Returns at once, where a real dialog would wait for the operator. The event call is what makes
  // the driver take up the new feed, 1234 or 04D2 hex.
  void Show() override {
    ++shown;
    mLpc.ControllerInfo().SetMaxFeed(1234);
    mLpc.myConfigDataChangedEvent();
  }
  void Hide() override { ++hidden; }

  double filled = 0;
  int shown = 0;
  int hidden = 0;

private:
  machine::TLPCController& mLpc;
};

TEST_F(LPCSetupTest, DialogAppliesAndResendsInManualMode) {
  Connected();
  int configChanges = 0;
  lpc->SetOnConfigChanged([&](machine::TNelvoController&) { ++configChanges; });
  auto dialog = std::make_unique<FakeDialog>(*lpc);
  // Taken before the move. The driver owns the dialog from then on, and the reference stays good
  // while the driver holds it.
  FakeDialog& d = *dialog;
  lpc->SetConfigurationDialog(std::move(dialog));
  lpc->ControllerInfo().Seta2(150);
  EXPECT_EQ(lpc->ShowConfigurationDialog(), 0);
  EXPECT_DOUBLE_EQ(d.filled, -150);
  EXPECT_EQ(d.shown, 1);
  EXPECT_EQ(configChanges, 1);
  EXPECT_EQ(ToHex(fake->PayloadsOf(wire::CNC_SETMAXFEED).at(0)), "FC 02 D2 04");
  EXPECT_TRUE(lpc->Cursor().Enabled());
  lpc->HideConfigurationDialog();
  EXPECT_EQ(d.hidden, 1);
}

TEST_F(LPCSetupTest, DialogInAutomaticModeStoresButSendsNothing) {
  Connected();
  int configChanges = 0;
  lpc->SetOnConfigChanged([&](machine::TNelvoController&) { ++configChanges; });
  lpc->SetConfigurationDialog(std::make_unique<FakeDialog>(*lpc));
  lpc->ControllerInfo().SetProcessingState(wire::mbCNC_AUTOMATIC);
  lpc->ShowConfigurationDialog();
  EXPECT_EQ(configChanges, 1);
  // The new feed is stored and the change event raised, but no setup frame follows while a program
  // runs.
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"CC 01 00"}));  // only keyboard jog off
}

TEST_F(LPCSetupTest, WithoutDialogOnlyTheKeyboardJogToggles) {
  Connected();
  EXPECT_EQ(lpc->ShowConfigurationDialog(), 0);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"CC 01 00"}));
  // The jog is enabled again in the driver once the call returns, without a second frame.
  EXPECT_TRUE(lpc->Cursor().Enabled());
  EXPECT_EQ(lpc->HideConfigurationDialog(), 0);
}

}  // namespace
}  // namespace nelvo::test
