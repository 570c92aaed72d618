/*
 * Checks how TLPCController brings up, polls, loses and closes the link to its board. Most tests
 * run on LpcFixture, where a fake transport gives scripted replies and records what was sent;
 * Connected() brings the link up and leaves that record empty, and Run(ms) moves the clock and the
 * event loop on. The status has two readers, the event-loop tick and a keep-alive thread, which
 * take turns through the lock behind Locked(). The tick raises the events, while the thread leaves
 * a lost link for the tick to report. Later tests start the real thread, which takes real time, or
 * open a pseudo-terminal.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/AppDataDir.h"
#include "machine/arm7/LPCController.h"
#include "machine/arm7/LPCTimerThread.h"
#include "machine/arm7/LinkHold.h"
#include "machine/arm7/LpcWords.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/StateBits.h"
#include "machine/serial/CommPortDriver.h"
#include "machine/transport/IORS232Driver.h"
#include "tests/machine/arm7/LpcFixture.h"
#include "tests/machine/support/PtyPair.h"

namespace nelvo::test {
namespace {

namespace wire = machine::protocol;
using machine::TLPCController;
using machine::TLPCTimerThread;
using Bytes = std::vector<uint8_t>;

// The constructor picks the RS232 driver without connecting, so the hardware version stays at
// "0.0" until an identity has been read.
TEST(LPCControllerCreate, StartsOnTheDefaultSerialPortWithItsDefaults) {
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  machine::TKeyStateTable keys;
  TLPCController lpc(loop, keys, clock, false);
  auto* serial = dynamic_cast<machine::TIORS232Driver*>(lpc.IODriver());
  ASSERT_NE(serial, nullptr);
  EXPECT_EQ(serial->DriverName(), "RS232");
  // Unescaped this is \\.\COM16, the Windows device path form that port numbers above 9 need.
  EXPECT_EQ(serial->CommPortDriver1().ComPort(), "\\\\.\\COM16");
  EXPECT_FALSE(serial->CommPortDriver1().EnableDTROnOpen());
  EXPECT_FALSE(lpc.Connected());
  EXPECT_EQ(lpc.HardwareVersionStr(), "0.0");
  EXPECT_EQ(lpc.ControllerDriverVersion(), "1.0");
  EXPECT_EQ(lpc.CursorTimeout(), 300u);
  for (int axis = 0; axis < 4; ++axis) {
    EXPECT_DOUBLE_EQ(lpc.ControllerInfo().Resolution().GetItem(axis), 0.001);
  }
  EXPECT_EQ(lpc.CmdGen().StartupCommand(), wire::CNC_SEQ);
}

class LPCLinkTest : public LpcFixture {};

// Calls Connect() directly, because the Connected() helper would leave no record of the opening
// frames. The identity request must come first: the version strings and the buffer size checked
// below are filled from its reply.
TEST_F(LPCLinkTest, ConnectReadsTheIdentityFirstAndStartsTheStatusTimer) {
  EXPECT_EQ(lpc->Connect(), 0);
  const auto sent = fake->Payloads();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(ToHex(sent[0]), "AC 01 01");
  EXPECT_EQ(connects, 1);
  EXPECT_TRUE(lpc->Connected());
  EXPECT_TRUE(MemoHas("Establish connection to NELVO Controller"));
  EXPECT_TRUE(MemoHas("LPCDRV: Controller NELVO CNC detected"));
  EXPECT_EQ(lpc->HardwareVersionStr(), "2.0");
  EXPECT_EQ(lpc->FirmwareVersion(), "1.5");
  EXPECT_EQ(lpc->ControllerInfo().BufSize(), 8192u);
  EXPECT_EQ(lpc->DetectHardware(), "NELVO CNC 2.0");
  EXPECT_TRUE(errors.empty());
}

// A board may report more than the controller can hold. Seven axes are capped at 4, an
// unterminated firmware name of 11 bytes is cut to 10 characters and the CPU name of 12 to 11, so
// a missing zero byte never lets the text run on into the next field.
TEST_F(LPCLinkTest, IdentityIsCappedAndCutToItsFields) {
  fake->identity.AxesCount = 7;
  fake->identity.FirmwareName = "ABCDEFGHIJK";  // 11 bytes, no zero
  fake->identity.CPUName = "LPC2148-ARM7";      // 12 bytes
  ASSERT_EQ(lpc->Connect(), 0);
  EXPECT_EQ(lpc->ADC().AxisCount, 4);
  EXPECT_EQ(lpc->ADC().FirmwareName, "ABCDEFGHIJ");
  EXPECT_EQ(lpc->ADC().CPUName, "LPC2148-ARM");
}

// Sends one record with a different value in nearly every field, so that a mix-up between two
// fields shows. Positions travel as whole steps of 0.001 mm, so 1500 must arrive as 1.5, and the
// three state bytes are joined into one word of flags.
TEST_F(LPCLinkTest, StatusReadFillsTheControllerInformation) {
  Connected();
  wire::TControllerDataRec s;
  s.ProcessingState = 0x21;
  s.ProcessingState1 = 0x01;
  s.ProcessingState2 = 0x04;
  s.CurrentTool = 3;
  s.M0 = {1500, -2000, 250, 0};
  s.Feed = 600;
  s.SpindleSpeed = 12000;
  s.CurrentProgramNo = 42;
  s.FeedFactor = 90;
  s.SpeedFactor = 80;
  s.DOutPort = 0x0210;
  s.DInPort = 0x00010002;  // high half 1, low half 2 as sent
  s.BufCount = 5000;
  fake->SetStatus(s);
  EXPECT_EQ(lpc->UpdateControllerInfo(), 0);
  const machine::TControllerStatus got = lpc->ControllerInfo().Status();
  EXPECT_EQ(got.ProcessingState, wire::mbCNC_CTRL_INT_ENABLED | wire::mbCNC_RUN |
                                     wire::mbCNC_V0_REACHD_Mask | wire::mbCNC_M30_Mask);
  EXPECT_DOUBLE_EQ(got.M0.x(), 1.5);
  EXPECT_DOUBLE_EQ(got.M0.y(), -2.0);
  EXPECT_DOUBLE_EQ(got.M0.z(), 0.25);
  EXPECT_EQ(got.DigitalIn[0], 0x00020001u);
  EXPECT_EQ(got.DigitalOut[0], 0x0210u);
  EXPECT_EQ(got.FreeBuf, 5000u);
  EXPECT_EQ(got.ProgramNo, 42);
  EXPECT_EQ(got.CurrentTool, 3);
  EXPECT_DOUBLE_EQ(got.Feed, 600);
  EXPECT_DOUBLE_EQ(got.SpindleSpeedValue, 12000);
  EXPECT_DOUBLE_EQ(got.FeedFactor, 90);
  EXPECT_DOUBLE_EQ(got.SpindleSpeedFactor, 80);
  // One explicit read raises exactly one information event.
  EXPECT_EQ(infos, 1);
}

// Each switch alone on its input: which switch reads active, per board.
struct SwitchCase {
  // Major version the fake board reports; the controller picks the switch wiring by it while
  // connecting.
  uint16_t hardwareMajor;
  // Input masks indexed by axis, not bit numbers: 16 means the fifth input.
  std::array<uint8_t, 4> minBits;
  std::array<uint8_t, 4> maxBits;
};

class LPCSwitchWiringTest : public LpcFixture, public testing::WithParamInterface<SwitchCase> {};

// Raises one input at a time and looks at all eight switches after each read. The version has to
// be set before Connected(), since the wiring is chosen from the identity reply.
TEST_P(LPCSwitchWiringTest, SwitchStateIsTheInputBitOfItsWiring) {
  const SwitchCase& c = GetParam();
  fake->identity.HardwareVersion = {c.hardwareMajor, 1};
  Connected();
  auto& group = lpc->ControllerInfo().AxisIOGroup();
  for (int axis = 0; axis < 4; ++axis) {
    for (const bool isMax : {false, true}) {
      wire::TControllerDataRec s;
      const uint8_t bit = (isMax ? c.maxBits : c.minBits)[static_cast<size_t>(axis)];
      // The two 16-bit halves of the inputs travel swapped, so the mask is swapped here to come
      // out right after the read: 16 is sent as 0x00100000 and arrives as 0x10.
      s.DInPort = machine::SwapWords(bit);
      fake->SetStatus(s);
      lpc->UpdateControllerInfo();
      for (int other = 0; other < 4; ++other) {
        // Holds for the one switch under test and fails for the other seven, which also catches
        // two switches sharing an input.
        EXPECT_EQ(group.GetAxis(other).LimitMin().State(), !isMax && other == axis)
            << "axis " << axis << " bit " << int(bit);
        EXPECT_EQ(group.GetAxis(other).LimitMax().State(), isMax && other == axis)
            << "axis " << axis << " bit " << int(bit);
      }
    }
  }
  // An inverted switch reads active while its input is low.
  group.GetAxis(1).LimitMin().SetInvert(true);
  // A default record has all inputs low. Axis 0 keeps its normal sense and serves as the
  // counter-check that the inversion belongs to a single switch.
  fake->SetStatus(wire::TControllerDataRec{});
  lpc->UpdateControllerInfo();
  EXPECT_TRUE(group.GetAxis(1).LimitMin().State());
  EXPECT_FALSE(group.GetAxis(0).LimitMin().State());
}

// Major 3 has the minimum switches on the low four inputs and the maximum switches on the high
// four, in axis order. Major 2 mixes them: the X axis, for example, has its minimum on 16 and its
// maximum on 8.
INSTANTIATE_TEST_SUITE_P(Boards, LPCSwitchWiringTest,
                         testing::Values(SwitchCase{3, {1, 2, 4, 8}, {16, 32, 64, 128}},
                                         SwitchCase{2, {16, 1, 2, 64}, {8, 4, 32, 128}}));

// Connects the same controller twice to different boards. A wiring kept from the first connect
// would read the wrong inputs on the second.
TEST_F(LPCLinkTest, WiringFollowsEachConnectedBoard) {
  fake->identity.HardwareVersion = {3, 0};
  ASSERT_EQ(lpc->Connect(), 0);
  EXPECT_EQ(lpc->LimitSwitchMasks(), machine::cLimitSwitchConfigLinear);
  lpc->Disconnect();
  fake->identity.HardwareVersion = {2, 0};
  ASSERT_EQ(lpc->Connect(), 0);
  EXPECT_EQ(lpc->LimitSwitchMasks(), machine::cLimitSwitchConfigStandard);
}

// When the port cannot be opened, Connect() returns -123 but the error event carries 99, so the
// two codes must not be mixed up. No frame is sent.
TEST_F(LPCLinkTest, TransportThatDoesNotOpen) {
  fake->refuseConnect = true;
  EXPECT_EQ(lpc->Connect(), -123);
  EXPECT_EQ(
      errors,
      (std::vector<std::pair<int, std::string>>{{99, "Establish connection to NELVO Controller"}}));
  EXPECT_TRUE(fake->Payloads().empty());
  EXPECT_FALSE(lpc->Connected());
}

// The port did open here, so a silent board has to end with it closed again. Two errors are raised
// in order, first the failed transfer with code 2, then the failed connect with 129, and no
// connect event follows.
TEST_F(LPCLinkTest, FailedIdentityReadClosesThePort) {
  fake->Queue(wire::CNC_GET_DEVICE_INFO, FakeTransport::Silent());
  EXPECT_EQ(lpc->Connect(), 2);
  EXPECT_EQ(errors, (std::vector<std::pair<int, std::string>>{
                        {2, "IO Error"}, {129, "Establish connection to NELVO Controller"}}));
  EXPECT_FALSE(fake->connected());
  EXPECT_FALSE(lpc->Connected());
  EXPECT_EQ(connects, 0);
  Run(500);
  EXPECT_EQ(fake->Payloads().size(), 1u);  // the status timer stayed off
}

// The reply carries the right command byte, 172 or 0xAC, but just two data bytes. The version then
// reads "?.?", which differs from the "0.0" of a controller that has not tried to connect.
TEST_F(LPCLinkTest, IdentityOfTheWrongLengthIsNotTaken) {
  fake->Queue(wire::CNC_GET_DEVICE_INFO, FakeTransport::Of(Bytes{172, 2, 9, 9}));
  EXPECT_EQ(lpc->Connect(), 1);
  EXPECT_EQ(lpc->HardwareVersionStr(), "?.?");
  EXPECT_EQ(errors.front(), (std::pair<int, std::string>{1, "IO Error"}));
}

// 2000 ms hold eight whole periods, the last one ending at 1920 ms, so eight reads and eight
// events are due.
TEST_F(LPCLinkTest, StatusTimerReadsEvery240Ms) {
  Connected();
  Run(2000);
  EXPECT_EQ(fake->PayloadsOf(wire::CNC_GET_TOTAL_STATER).size(), 8u);
  EXPECT_EQ(infos, 8);
  EXPECT_EQ(lpc->StatusTiming().MaxCycleTime, 240);
  EXPECT_TRUE(MemoHas("LPCDRV: Controller update time 240.0"));
}

// With the lock held, the ticks due at 240 and 480 ms send nothing. After the release a read
// follows within 10 ms instead of at the next full period, and the missed ticks are not made up:
// one frame goes out, not two.
TEST_F(LPCLinkTest, StatusTimerWaitsWhileTheLinkIsBusy) {
  Connected();
  ASSERT_TRUE(lpc->Locked().tryAcquire());
  Run(500);
  EXPECT_TRUE(fake->Payloads().empty());
  lpc->Locked().release();
  Run(10);
  EXPECT_EQ(fake->Payloads().size(), 1u);
}

// The reply starts with 0 instead of the command byte. That raises an error, yet the link stays
// up, unlike after a transport that reports itself dropped.
TEST_F(LPCLinkTest, WrongStatusReplyRaisesTheTransferError) {
  Connected();
  fake->Queue(wire::CNC_GET_TOTAL_STATER, FakeTransport::Of(Bytes{0, 40}));
  Run(240);
  EXPECT_EQ(errors,
            (std::vector<std::pair<int, std::string>>{{-2, "Fehler bei Datenübertragung"}}));
  EXPECT_EQ(infos, 1);  // the last status stays and is reported all the same
  EXPECT_TRUE(lpc->Connected());
}

// The keep-alive stores the tick of its reads while the status tick checks
// how long no usable status has come. Here it reads right after every clock
// read of the status tick, so the tick it stores is always newer than the
// one the check holds: a healthy link must stay up and go on being read.
TEST_F(LPCLinkTest, AKeepAliveReadBetweenTheClockAndTheCheckKeepsTheLinkUp) {
  Connected();
  size_t keepAliveReads = 0;
  // Called after each clock read of the driver. Moving the clock on by 1 ms first makes the stamp
  // of the keep-alive newer than the time the status tick has just read.
  driverClock.TurnAfterEachRead([this, &keepAliveReads] {
    clock.Advance(1);
    if (lpc->Locked().tryAcquire()) {
      // Takes over the lock acquired above and gives it back at the end of the block. If it stayed
      // taken, the status tick could not read again.
      const machine::TLinkHold hold(lpc->Locked(), lpc->IODriver());
      lpc->TestRCI();
      ++keepAliveReads;
    }
  });
  Run(3000);
  // The hook holds a reference to the local keepAliveReads while driverClock belongs to the
  // fixture, so it has to go before this function ends.
  driverClock.TurnAfterEachRead({});
  EXPECT_EQ(linkErrors, std::vector<std::string>{});
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(lpc->Connected());
  // The fake records the reads of both readers together, so those of the keep-alive are taken off.
  // 3000 ms hold twelve periods of 240 ms; asking for ten leaves some room.
  const size_t tickReads = fake->PayloadsOf(wire::CNC_GET_TOTAL_STATER).size() - keepAliveReads;
  EXPECT_GE(tickReads, 10u) << "the status tick stopped reading";
}

// --- Status replies that pass the frame check ------------------------------

struct StatusReplyCase {
  const char* name;
  double travelMm;  // of every axis; 0 for a machine without the setting
  // Written over the second byte of the finished reply; 40 is the length the controller accepts.
  uint8_t lengthByte;
  std::array<int32_t, 4> m0;  // steps of 1 um
  uint16_t freeBytes;         // of the board's 8192
  // Whether both readers must accept the reply.
  bool taken;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const StatusReplyCase& c, std::ostream* os) {
  *os << c.name;
}

class LPCStatusReplyTest : public LpcFixture,
                           public testing::WithParamInterface<StatusReplyCase> {};

// Neither the status tick's read nor the keep-alive's takes a reply that
// cannot be the board's: the last good status stays.
TEST_P(LPCStatusReplyTest, OnlyAReplyThatCanBeTheBoardsIsTaken) {
  const StatusReplyCase& c = GetParam();
  lpc->MachineInfo().MachineMax() = core::TCVector(c.travelMm, c.travelMm, c.travelMm, c.travelMm);
  Connected();
  // The baseline a dropped reply must leave in place. Eight of the ten cases also have X at 1000,
  // so for them the position check cannot tell taken from dropped and the joined state has to.
  wire::TControllerDataRec good;
  good.ProcessingState = 0x01;
  good.M0 = {1000, 2000, 3000, 0};
  fake->SetStatus(good);
  ASSERT_EQ(lpc->UpdateControllerInfo(), 0);
  wire::TControllerDataRec read = good;
  read.ProcessingState = 0x28;   // automatic and run: what a damaged report may carry
  read.ProcessingState2 = 0x03;  // reference reached, tool change requested
  read.M0 = c.m0;
  read.BufCount = c.freeBytes;
  Bytes reply = FakeTransport::StatusReply(read);
  // Changed after the reply is built, so the rest of the frame stays well formed and the length
  // alone can be the reason for dropping it.
  reply[1] = c.lengthByte;
  // The keep-alive's read never takes the position.
  const auto expect = [&](const char* path, bool position) {
    const machine::TControllerStatus got = lpc->ControllerInfo().Status();
    EXPECT_EQ(got.ProcessingState, c.taken ? read.JoinedState() : good.JoinedState()) << path;
    EXPECT_DOUBLE_EQ(got.M0.x(), c.taken && position ? c.m0[0] * 0.001 : 1.0) << path;
  };

  fake->Queue(wire::CNC_GET_TOTAL_STATER, FakeTransport::Of(reply));
  EXPECT_EQ(lpc->UpdateControllerInfo(), c.taken ? 0 : 1);
  expect("status tick", true);
  EXPECT_EQ(memo.Lines().empty(), c.taken);  // a dropped reply leaves its reason

  // The queued reply was used up by one request, so the fake answers with the good status again.
  // Without this read, a case taken by the first path would leave its own values as the starting
  // point of the second.
  ASSERT_EQ(lpc->UpdateControllerInfo(), 0);  // the good status again
  fake->Queue(wire::CNC_GET_TOTAL_STATER, FakeTransport::Of(reply));
  // TestRCI() is run here as the keep-alive does it, with the lock already held; the block gives
  // it back before the status is checked.
  ASSERT_TRUE(lpc->Locked().tryAcquire());
  {
    const machine::TLinkHold hold(lpc->Locked(), lpc->IODriver());
    lpc->TestRCI();
  }
  expect("keep-alive", false);
  EXPECT_TRUE(errors.empty());
}

// X, Y and Z may lie up to ten travels from zero, the limit included. With the default 300 mm that
// is 3000 mm or 3000000 steps, so 3000001 is dropped; with a travel of 100 mm the limit is 1000000
// steps. The free room may equal the buffer of 8192 but not exceed it.
INSTANTIATE_TEST_SUITE_P(
    Replies, LPCStatusReplyTest,
    testing::Values(
        StatusReplyCase{"Good", 0, 40, {-250000, 120000, -80000, 0}, 5000, true},
        StatusReplyCase{"LengthByteOfAnotherRecord", 0, 39, {1000, 2000, 3000, 0}, 5000, false},
        StatusReplyCase{"XFarBeyond", 0, 40, {-551732000, 2000, 3000, 0}, 5000, false},
        // Without a travel setting the machine counts as 300 mm on each axis.
        StatusReplyCase{"YAtTenTravels", 0, 40, {1000, -3000000, 3000, 0}, 5000, true},
        StatusReplyCase{"YJustBeyondTenTravels", 0, 40, {1000, -3000001, 3000, 0}, 5000, false},
        StatusReplyCase{"ZBeyondASmallMachine", 100, 40, {1000, 2000, 1000001, 0}, 5000, false},
        StatusReplyCase{"ZInsideALargeMachine", 2000, 40, {1000, 2000, 19000000, 0}, 5000, true},
        StatusReplyCase{"TheWholeBufferFree", 0, 40, {1000, 2000, 3000, 0}, 8192, true},
        StatusReplyCase{"MoreFreeRoomThanTheBuffer", 0, 40, {1000, 2000, 3000, 0}, 8193, false},
        // A rotary axis may turn without end.
        StatusReplyCase{"ManyTurnsOfA", 0, 40, {1000, 2000, 3000, 2000000000}, 5000, true}),
    [](const testing::TestParamInfo<StatusReplyCase>& info) { return info.param.name; });

// A line whose every status reply is of that kind has no usable reply: once
// a mute link would count as lost, it does; none of their positions is taken.
TEST_F(LPCLinkTest, RepliesThatCannotBeTheBoardsAreNoUsableStatus) {
  Connected();
  Run(480);  // good reports up to here
  wire::TControllerDataRec damaged;
  damaged.M0 = {-551732000, 0, 0, 0};
  fake->Always(wire::CNC_GET_TOTAL_STATER, FakeTransport::Of(FakeTransport::StatusReply(damaged)));
  // The last good report came at 480 ms. At 1200 ms, 720 ms later, the link must still count as
  // alive; by 1680 ms it must have been reported lost, and just once.
  Run(720);
  EXPECT_TRUE(linkErrors.empty());
  Run(480);
  EXPECT_EQ(linkErrors, std::vector<std::string>{"No usable reply from the controller"});
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().Status().M0.x(), 0.0);
  EXPECT_TRUE(
      MemoHas("LPCDRV: Status reply dropped: X -551732.000 mm lies beyond the machine space"))
      << testing::PrintToString(memo.Lines());
  EXPECT_TRUE(errors.empty());
}

// A transport that reports itself dropped ends the link at the first tick, without waiting for a
// run of unusable replies. Both timers stop with it, so another 1000 ms bring no further frame and
// no second event.
TEST_F(LPCLinkTest, LostLinkDisconnectsOnce) {
  Connected();
  fake->Always(wire::CNC_GET_TOTAL_STATER, FakeTransport::Dropped());
  Run(240);
  EXPECT_EQ(disconnects, 1);
  EXPECT_FALSE(lpc->Connected());
  EXPECT_FALSE(lpc->QueueTimerEnabled());
  Run(1000);
  EXPECT_EQ(fake->Payloads().size(), 1u);
  EXPECT_EQ(disconnects, 1);
  EXPECT_TRUE(errors.empty());
}

// The four frames go out in this order before the port closes, starting with D3, the frame of
// rM05. The firmware text is emptied as well, so nothing of this board is shown after it has gone.
TEST_F(LPCLinkTest, DisconnectSendsTheGoodbyeAndClosesThePort) {
  Connected();
  EXPECT_EQ(lpc->Disconnect(), 0);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"D3 00", "F5 00", "DD 01 00", "DC 00"}));
  EXPECT_EQ(disconnects, 1);
  EXPECT_FALSE(fake->connected());
  EXPECT_TRUE(lpc->FirmwareVersion().empty());
  Run(500);
  EXPECT_EQ(fake->Payloads().size(), 4u);
}

// The disconnect event comes even without a link, so a handler must cope with one that no connect
// came before.
TEST_F(LPCLinkTest, DisconnectWithoutConnectSendsNothing) {
  EXPECT_EQ(lpc->Disconnect(), 0);
  EXPECT_TRUE(fake->Payloads().empty());
  EXPECT_EQ(disconnects, 1);
}

TEST_F(LPCLinkTest, TransportIsNotReplacedWhileConnected) {
  Connected();
  EXPECT_EQ(lpc->SetIODriverRS232("COM3"), -1);
  EXPECT_EQ(lpc->IODriver(), fake);
}

TEST_F(LPCLinkTest, FirmwareTextsArriveWhole) {
  machine::TFirmwareInfo info;
  EXPECT_EQ(lpc->GetFirmwareInfo(info), -2);
  Connected();
  Bytes version(40, 0);
  version[0] = wire::CNC_GETVER;
  // The length counts the data without the two header bytes: 40 - 2 = 38. The header stays in the
  // result, which is why the text starts at Data[2].
  version[1] = 38;
  version[2] = 'V';
  fake->Queue(wire::CNC_GETVER, FakeTransport::Of(version));
  EXPECT_EQ(lpc->GetFirmwareInfo(info), 0);
  EXPECT_EQ(info.Data[0], wire::CNC_GETVER);
  EXPECT_EQ(info.Data[1], 38);
  EXPECT_EQ(info.Data[2], 'V');
  EXPECT_EQ(info.CompilationDate[0], wire::CNC_COMPILATION);
}

// Tests the two conditions one at a time: debugging is switched on again before the memo is taken
// away, so the missing memo alone has to silence the second call.
TEST_F(LPCLinkTest, NoDiagnosticsWithDebuggingOffOrWithoutMemo) {
  lpc->SetDebugEnabled(false);
  lpc->AddDebug("x");
  lpc->SetDebugEnabled(true);
  lpc->setDebug(nullptr);
  lpc->AddDebug("y");
  EXPECT_TRUE(memo.Lines().empty());
}

// --- Keep-alive ------------------------------------------------------------

TEST(LPCTimerThreadRule, PeriodsOf240Ms) {
  // PeriodDue() moves start on by itself when a period has passed. From 1000 it is due at 1240,
  // 1480, 1720 and 1960, which makes four, and the next period would end at 2200.
  uint64_t start = 1000;
  int due = 0;
  for (uint64_t now = 1010; now <= 2000; now += 10) {
    due += TLPCTimerThread::PeriodDue(now, start) ? 1 : 0;
  }
  EXPECT_EQ(due, 4);
  EXPECT_EQ(start, 1960u);
}

// A link is idle when its last request is more than 260 ms old: 5000 - 4740 is 260 and not enough,
// while 4739 gives 261. A stamp later than now, such as 5010, must count as recent; a plain
// unsigned difference would wrap to a huge age.
TEST(LPCTimerThreadRule, IdleOnlyWellAfterTheLastRequest) {
  EXPECT_TRUE(TLPCTimerThread::LinkIdle(5000, 0));  // never stamped
  EXPECT_FALSE(TLPCTimerThread::LinkIdle(5000, 4900));
  EXPECT_FALSE(TLPCTimerThread::LinkIdle(5000, 4740));
  EXPECT_TRUE(TLPCTimerThread::LinkIdle(5000, 4739));
  EXPECT_FALSE(TLPCTimerThread::LinkIdle(5000, 5010));
}

// The keep-alive thread for real: a fixture that starts it.
class LPCKeepAliveTest : public LpcFixture {
protected:
  LPCKeepAliveTest() : LpcFixture(90, true) {}

  // Waits (real time) until the keep-alive has read n times in all.
  bool ReadsReach(size_t n) {
    // Up to 400 waits of 5 ms, so about two seconds before giving up. The count covers the reads
    // of both threads.
    for (int i = 0; i < 400; ++i) {
      if (fake->PayloadsOf(wire::CNC_GET_TOTAL_STATER).size() >= n) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

TEST_F(LPCKeepAliveTest, ReadsAnIdleLinkWithoutEventsAndSharesTheLock) {
  Connected();
  wire::TControllerDataRec s;
  s.BufCount = 1234;
  s.M0 = {5000, 0, 0, 0};
  fake->SetStatus(s);
  clock.Advance(250);  // the status timer does not run: no ProcessDue
  ASSERT_TRUE(ReadsReach(1));
  for (int i = 0; i < 20; ++i) {
    lpc->UpdateControllerInfo();  // from this thread meanwhile
  }
  clock.Advance(250);
  // One read of the thread, twenty from this one and one more of the thread after the second
  // period make 22.
  ASSERT_TRUE(ReadsReach(22));
  EXPECT_EQ(lpc->ControllerInfo().FreeBuf(), 1234u);
  EXPECT_EQ(infos, 20);  // only the reads of this thread raise the event
}

TEST_F(LPCKeepAliveTest, SkipsALinkThatWasJustUsed) {
  fake->stampClock = &clock;
  Connected();
  // Stamps a request at the current time. 250 ms later the period of 240 is over, but the link is
  // not yet idle by the 260 ms rule; after 500 ms both conditions hold.
  fake->SetLastRequest(clock.TickCount());
  clock.Advance(250);
  // Real time for the thread to wake up and wrongly send something. Something that must not happen
  // cannot be waited for with ReadsReach().
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_TRUE(fake->Payloads().empty());
  clock.Advance(250);
  EXPECT_TRUE(ReadsReach(1));
}

TEST_F(LPCKeepAliveTest, NotesALostLinkForTheNextStatusTick) {
  Connected();
  fake->Always(wire::CNC_GET_TOTAL_STATER, FakeTransport::Dropped());
  clock.Advance(250);
  ASSERT_TRUE(ReadsReach(1));
  // Waits up to one second for the thread to close the transport, since the recorded request alone
  // does not mean that its failure has been handled.
  for (int i = 0; i < 200 && fake->connected(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(disconnects, 0);  // nothing is raised from the thread
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The event has to come out of the event loop, on this thread, where handlers may expect to run.
  loop.ProcessDue();
  clock.Advance(10);
  loop.ProcessDue();
  EXPECT_EQ(disconnects, 1);
  EXPECT_FALSE(lpc->Connected());
}

// --- Over a pseudo-terminal ------------------------------------------------

TEST(LPCControllerSerial, SilentBoardOnASerialPort) {
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  machine::TKeyStateTable keys;
  TLPCController lpc(loop, keys, clock, false);
  PtyPair pty;
  // Makes the name COM7 lead to the pseudo-terminal. Nothing answers at its other end, so the port
  // opens and the identity read runs out.
  pty.LinkAs(core::AppDataDir(), "COM7");
  std::vector<std::pair<int, std::string>> errors;
  lpc.SetOnError([&](machine::TNelvoController&, int code, const std::string& text) {
    errors.emplace_back(code, text);
  });
  ASSERT_EQ(lpc.SetIODriverRS232("COM7"), 0);
  EXPECT_EQ(lpc.Connect(), 2);
  EXPECT_EQ(errors, (std::vector<std::pair<int, std::string>>{
                        {2, "IO Error"}, {129, "Establish connection to NELVO Controller"}}));
  EXPECT_FALSE(lpc.IODriver()->connected());
  EXPECT_FALSE(lpc.Connected());

  // The same controller now gets a device that does not exist. That fails at opening, with -123
  // and a single error 99, where the silent board gave 2 and two errors.
  errors.clear();
  ASSERT_EQ(lpc.SetComParams("/dev/nelvo-missing", nullptr), 0);
  EXPECT_EQ(lpc.Connect(), -123);
  EXPECT_EQ(
      errors,
      (std::vector<std::pair<int, std::string>>{{99, "Establish connection to NELVO Controller"}}));
}

}  // namespace
}  // namespace nelvo::test
