/*
 * Checks the direct commands of TLPCController by comparing the bytes they send and the state they
 * leave behind. The tests call a method on a connected LpcFixture, then look at the frames the
 * fake transport recorded, the return code, the controller information and the memo. A large table
 * covers commands that map to fixed frames; the tests after it cover modes, jogging, work piece
 * zeros and G92 offsets. Where the board replies, its values end up in the controller information,
 * converted from steps of 0.001 mm. Return codes differ between methods, so they are checked one
 * by one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "machine/exec/ExecWords.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/StateBits.h"
#include "platform/Exceptions.h"
#include "tests/machine/arm7/LpcFixture.h"

namespace nelvo::test {
namespace {

namespace wire = machine::protocol;
using Bytes = std::vector<uint8_t>;
using core::TCVector;
using machine::TLPCController;

class LPCRealTimeTest : public LpcFixture {};

// One row of the command table: a call, the frames it must produce and the value it must return.
struct CommandCase {
  const char* name;
  std::function<int(TLPCController&)> call;
  // Frames as hex text, in sending order; an empty list demands that nothing is sent.
  std::vector<std::string> sent;
  // Rows leave this out when the call has to return 0. Rows that add up several calls therefore
  // expect their sum to be 0.
  int result = 0;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.name;
}

class LPCCommandTable : public LpcFixture, public testing::WithParamInterface<CommandCase> {};

TEST_P(LPCCommandTable, SendsExactlyThis) {
  Connected();
  // Gives all rows the same start, because this flag changes the timeout frame. The row that needs
  // it set does so in its own call.
  lpc->ControllerInfo().mSetPauseOnApplicationTimeout(false);
  EXPECT_EQ(GetParam().call(*lpc), GetParam().result);
  EXPECT_EQ(SentHex(), GetParam().sent);
}

using L = TLPCController;

// A frame is the command byte, the number of data bytes and the data, low byte first: CF 02 C0 5D
// carries 0x5DC0, which is 24000, the cap put on 30000. The FB frames carry bit number, new state
// and byte number. With several flags set in a byte the lowest wins, so 0x0C0A00 sends bit 1 of
// byte 1 and bit 2 of byte 2.
INSTANTIATE_TEST_SUITE_P(
    Commands, LPCCommandTable,
    testing::Values(
        CommandCase{
            "RunWinsOverAutomatic", [](L& c) { return c.SetProcessingState(0x05, 1); }, {"DC 00"}},
        CommandCase{"PauseOnClear", [](L& c) { return c.SetProcessingState(0x01, 0); }, {"D9 00"}},
        CommandCase{"ManualOnAutomaticCleared",
                    [](L& c) { return c.SetProcessingState(0x04, 0); },
                    {"DD 01 00"}},
        CommandCase{"Simulation", [](L& c) { return c.SetProcessingState(0x40, 1); }, {"E1 00"}},
        CommandCase{"RealMode", [](L& c) { return c.SetProcessingState(0x40, 0); }, {"E2 00"}},
        CommandCase{"FlagOfByteOne",
                    [](L& c) { return c.SetProcessingState(0x200, 0); },
                    {"FB 03 01 00 01"}},
        CommandCase{
            "OnlyBitSeven", [](L& c) { return c.SetProcessingState(0x80, 1); }, {"FB 03 07 01 00"}},
        CommandCase{"OneFlagPerByte",
                    [](L& c) { return c.SetProcessingState(0x0C0A00, 1); },
                    {"FB 03 01 01 01", "FB 03 02 01 02"}},
        CommandCase{"NoBitAtAll", [](L& c) { return c.SetProcessingState(0x1000000, 1); }, {}, -1},
        CommandCase{"SpeedIsCapped", [](L& c) { return c.SetSpeed(0, 30000); }, {"CF 02 C0 5D"}},
        CommandCase{"FeedRate", [](L& c) { return c.SetFeedRate(1500); }, {"CD 02 DC 05"}},
        CommandCase{"MaxFeed", [](L& c) { return c.SetMaxFeed(2000); }, {"FC 02 D0 07"}},
        CommandCase{"MaxSpeed", [](L& c) { return c.SetMaxSpeed(5000.4); }, {"C8 02 88 13"}},
        CommandCase{"TimeoutWithPause",
                    [](L& c) {
                      // The flag travels in the top bit of the 16-bit timeout: 3000 is 0x0BB8, and
                      // with 0x8000 added it becomes 0x8BB8, sent as B8 8B. That leaves 32767 as
                      // the longest timeout, to which the 50000 of the next row is cut.
                      c.ControllerInfo().mSetPauseOnApplicationTimeout(true);
                      return c.SetApplicationTimeout(3000);
                    },
                    {"DE 04 B8 8B 00 00"}},
        CommandCase{"LongTimeoutIsCut",
                    [](L& c) { return c.SetApplicationTimeout(50000); },
                    {"DE 04 FF 7F 00 00"}},
        CommandCase{"ChuckClose", [](L& c) { return c.rM10(); }, {"AF 05 00 00 10 00 01"}},
        CommandCase{"ChuckOpen", [](L& c) { return c.rM11(); }, {"AF 05 00 00 10 00 00"}},
        CommandCase{"DigitalOutLowBits",
                    [](L& c) { return c.SetDigitalOut(3, 0x12340201, 1); },
                    {"AF 05 00 00 01 02 01"}},
        CommandCase{"SpindleAndCoolant",
                    [](L& c) { return c.rM03() + c.rM04() + c.rM05() + c.rM08() + c.rM09(); },
                    {"D1 00", "D2 00", "D3 00", "D4 00", "D5 00"}},
        CommandCase{"ClampAndEnd",
                    [](L& c) { return c.rM68() + c.rM69() + c.rM30(); },
                    {"AD 00", "AE 00", "D6 00"}},
        CommandCase{"Board",
                    [](L& c) {
                      // Sends FD 01 01, the first expected frame; its call is kept out of the sum.
                      c.EnableSteppers(1);
                      return c.LockWheel() + c.Warmboot() + c.Coldboot();
                    },
                    {"FD 01 01", "B8 00", "DF 00", "D7 00"}},
        CommandCase{"MachinePosition",
                    [](L& c) { return c.SetM0(TCVector(1, -0.002, 0, 0)); },
                    {"F2 10 E8 03 00 00 FE FF FF FF 00 00 00 00 00 00 00 00"}},
        CommandCase{"WorkPieceAxisBeyondTheLast", [](L& c) { return c.SetW0(1, 4, 2.5); }, {}},
        CommandCase{"JogStep", [](L& c) { return c.Jog(0x13); }, {"BA 01 13"}},
        CommandCase{"JogKeysBeyondAByte", [](L& c) { return c.Jog(0x100); }, {}, -1},
        CommandCase{"Step", [](L& c) { return c.Step(0x13); }, {"CC 01 13"}},
        CommandCase{"InitCoordSys", [](L& c) { return c.InitCoordSys(); }, {"C4 00"}},
        CommandCase{"SingleStepIsRefused", [](L& c) { return c.SingleStep(3); }, {}, -55}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// A closed link and a missing transport give different codes, and these vary by method: rM03
// answers -1 and then -55, SetSpeed -55 and then -1, while SetFeedRate and Step give 1 and 2
// without a transport. A caller therefore cannot test for one common value.
TEST_F(LPCRealTimeTest, LinkDownAndNoTransportAnswers) {
  EXPECT_EQ(lpc->rM03(), -1);
  EXPECT_EQ(lpc->SetFeedRate(100), -1);
  EXPECT_EQ(lpc->SetSpeed(0, 100), -55);  // the other way round
  EXPECT_EQ(lpc->SetAutomaticMode(), -1);
  EXPECT_EQ(lpc->GetW0(0), -1);
  EXPECT_TRUE(fake->Payloads().empty());
  lpc->SetIODriver(nullptr);
  EXPECT_EQ(lpc->rM03(), -55);
  EXPECT_EQ(lpc->SetFeedRate(100), 1);
  EXPECT_EQ(lpc->SetSpeed(0, 100), -1);
  EXPECT_EQ(lpc->SetM0(1, 2, 3, 4), -1);
  EXPECT_EQ(lpc->Step(1), 2);
  EXPECT_EQ(lpc->UpdateJogParams(), -1);
  EXPECT_EQ(lpc->GetW0(0), -55);
}

// Each value misses its field: 70000 is above 65535, -1 is below an unsigned field, 1e9 mm is far
// more steps than 32 bits hold, and 300 does not fit a byte. The check comes before sending, so no
// cut value reaches the board.
TEST_F(LPCRealTimeTest, ValuesOutsideTheirFieldRaiseBeforeSending) {
  Connected();
  EXPECT_THROW(lpc->SetFeedRate(70000), platform::ERangeError);
  EXPECT_THROW(lpc->SetMaxSpeed(-1), platform::ERangeError);
  EXPECT_THROW(lpc->SetM0(1e9, 0, 0, 0), platform::ERangeError);
  EXPECT_THROW(lpc->Step(300), platform::ERangeError);
  EXPECT_TRUE(fake->Payloads().empty());
}

// The shortened call returns 0 just like one sent in full, so the memo line is what tells the user
// about the cut.
TEST_F(LPCRealTimeTest, LongApplicationTimeoutIsNamed) {
  Connected();
  lpc->SetApplicationTimeout(50000);
  EXPECT_TRUE(MemoHas("LPCDRV: Application timeout 50000 ms too long, 32767 ms sent"));
}

// The same 5000 goes out as 0x1388, unchanged, outside automatic mode and as 0x1770, or 6000,
// inside it. The result is -1 in all three calls, even where a frame was sent, so it does not tell
// whether the speed went out.
TEST_F(LPCRealTimeTest, SpeedRateAddsItsOffsetInAutomaticMode) {
  Connected();
  lpc->ControllerInfo().SetMaxSpeed(24000);
  lpc->ControllerInfo().SetSpeedOverride(100);
  EXPECT_EQ(lpc->SetSpeedRate(0, 5000), -1);
  lpc->ControllerInfo().SetProcessingState(wire::mbCNC_AUTOMATIC);
  EXPECT_EQ(lpc->SetSpeedRate(0, 5000), -1);
  EXPECT_EQ(lpc->SetSpeedRate(0, 25000), -1);  // above the maximum: nothing
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"CF 02 88 13", "CF 02 70 17"}));
  EXPECT_TRUE(MemoHas("LPCDRV: Feedrate 5000"));
}

// Manual and automatic mode exclude each other: one runs the keyboard poller, the other the queue
// timer. Going to manual also throws away what was still queued, here one command. The last frame,
// CC 01 00, is a step with no key held.
TEST_F(LPCRealTimeTest, ModesSwitchTheQueueTimerAndTheKeyboardJog) {
  Connected();
  lpc->AddExecBuf(std::make_unique<machine::TExecN>(nullptr, 0, 1));
  EXPECT_EQ(lpc->SetManualMode(), 0);
  EXPECT_EQ(lpc->ExecQueueCount(), 0u);
  EXPECT_FALSE(lpc->QueueTimerEnabled());
  EXPECT_TRUE(lpc->Cursor().Enabled());
  EXPECT_TRUE(lpc->ControllerInfo().ManualMode());
  EXPECT_EQ(lpc->SetAutomaticMode(), 0);
  EXPECT_TRUE(lpc->QueueTimerEnabled());
  EXPECT_FALSE(lpc->Cursor().Enabled());
  EXPECT_FALSE(lpc->ControllerInfo().ManualMode());
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"F3 00", "DD 01 00", "DB 00", "CC 01 00"}));
}

TEST_F(LPCRealTimeTest, JogParametersGoOutPerAxis) {
  Connected();
  machine::TJogInfo& jog = lpc->ControllerInfo().JogInfo();
  for (int axis = 0; axis < 4; ++axis) {
    // A different value for each axis, 100 to 400, so that swapped axes would show in the frames.
    // They are stored under mode 1, which SetJogMode(1) then selects.
    jog.SetStepValue(1, axis, static_cast<uint16_t>(100 * (axis + 1)));
  }
  jog.SetJogMode(1);
  EXPECT_EQ(lpc->UpdateJogParams(), 0);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"B1 03 00 64 00", "B1 03 01 C8 00",
                                                 "B1 03 02 2C 01", "B1 03 03 90 01"}));
  EXPECT_TRUE(MemoHas("LPCDRV: Set JOG parameters x: 100"));
  EXPECT_TRUE(MemoHas("LPCDRV: Set JOG parameters: SUCCESS"));
}

// Modes run from 0 to 3 and wrap, so the first call goes from 3 to 0. Jogging is on in mode 0 and
// off in mode 3, and the last B0 frame must carry the same state as the controller information.
TEST_F(LPCRealTimeTest, IncJogModeSetsThePollerInterval) {
  Connected();
  lpc->ControllerInfo().JogInfo().SetJogMode(3);
  lpc->IncJogMode();  // mode 0: jog steps on
  EXPECT_TRUE(lpc->ControllerInfo().JogInfo().Enabled());
  EXPECT_EQ(fake->PayloadsOf(wire::CNC_SET_JOG_MODE).back(), (Bytes{0xB0, 1, 1}));
  lpc->IncJogMode();
  lpc->IncJogMode();
  lpc->IncJogMode();  // mode 3: off
  EXPECT_FALSE(lpc->ControllerInfo().JogInfo().Enabled());
  EXPECT_EQ(fake->PayloadsOf(wire::CNC_SET_JOG_MODE).back(), (Bytes{0xB0, 1, 0}));
}

// A key set with all entries at their defaults, so a test fills in just the slots it is about.
machine::TCursorKeys Keys() {
  return {};
}

// With jogging on, each changed entry sends a frame of its own, in slot order, and its kind picks
// the command: held gives B3, released B2 and pressed BA. An entry whose last field is false is
// skipped, otherwise a held key would be sent again at each poll.
TEST_F(LPCRealTimeTest, CursorEventWithJoggingOn) {
  Connected();
  lpc->ControllerInfo().JogInfo().mSetEnabled(true);
  machine::TCursorKeys keys = Keys();
  keys[0] = {0, machine::ctHeld, 0x01, true};
  keys[1] = {0, machine::ctReleased, 0x00, true};
  keys[2] = {0, machine::ctHeld, 0x04, false};  // unchanged: not sent
  lpc->CursorEvent(nullptr, keys);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"B3 01 01", "B2 01 00"}));
  fake->ClearPayloads();
  keys = Keys();
  keys[3] = {0, machine::ctPressed, 0x88, true};
  lpc->CursorEvent(nullptr, keys);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"BA 01 88"}));
  EXPECT_TRUE(MemoHas("LPCDRV: Jog Cont1"));
  EXPECT_TRUE(MemoHas("LPCDRV: Jog Clr0"));
}

// With jogging off the keys are joined into one step mask: 0x11 and 0x02 give 0x13. The unchanged
// entry counts here, unlike with jogging on, because the mask has to name all keys that are down.
// Releasing everything sends a mask of 0.
TEST_F(LPCRealTimeTest, CursorEventWithJoggingOffSteps) {
  Connected();
  lpc->ControllerInfo().JogInfo().mSetEnabled(false);
  machine::TCursorKeys keys = Keys();
  keys[0] = {0, machine::ctPressed, 0x11, true};
  keys[1] = {0, machine::ctHeld, 0x02, false};
  lpc->CursorEvent(nullptr, keys);
  lpc->CursorEvent(nullptr, Keys());  // all released
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"CC 01 13", "CC 01 00"}));
  EXPECT_TRUE(MemoHas("LPCDRV: Step 0013"));
}

// Runs the whole path from the key table through the poller to the frame. One poll after 10 ms
// must send exactly one jog command.
TEST_F(LPCRealTimeTest, PollerDrivesTheJogThroughTheEventLoop) {
  Connected();
  lpc->ControllerInfo().JogInfo().mSetEnabled(true);
  lpc->EnableCursor();
  keys.SetDown(machine::CURSOR_BTN_POS_X, true);
  clock.Advance(10);
  loop.ProcessDue();
  EXPECT_EQ(fake->PayloadsOf(wire::CNC_JOGR).size(), 1u);
}

// GetW0(2) stores the zero under the index it was given and takes the active number from the
// reply. GetW0Info() stores it under the number in the reply, here 5, and leaves the active number
// at 0.
TEST_F(LPCRealTimeTest, WorkPieceZeroFromTheBoard) {
  Connected();
  fake->workPiece.ActWorkPieceNumber = 3;
  fake->workPiece.W0 = {1500, -250, 10, 0};
  EXPECT_EQ(lpc->GetW0(2), 0);
  auto& group = lpc->ControllerInfo().WPG();
  EXPECT_EQ(group.ActiveWPNo(), 3);
  EXPECT_DOUBLE_EQ(group.WPx(2).x(), 1.5);
  EXPECT_DOUBLE_EQ(group.WPx(2).y(), -0.25);
  EXPECT_EQ(lpc->iW0()[0], 1500);

  fake->workPiece.ActWorkPieceNumber = 5;
  EXPECT_EQ(lpc->GetW0Info(), 0);
  EXPECT_EQ(group.ActiveWPNo(), 0);
  EXPECT_DOUBLE_EQ(group.WPx(5).x(), 1.5);
  EXPECT_TRUE(MemoHas("LPCDRV: Buffer 0"));
}

// A bad number from the board is answered with -1 and a memo line, while a bad number from the
// caller raises. The active number is set to 4 beforehand so that an unwanted change would show.
TEST_F(LPCRealTimeTest, BoardWorkPieceNumberOutOfBoundsChangesNothing) {
  Connected();
  fake->workPiece.ActWorkPieceNumber = 15;
  fake->workPiece.W0 = {1500, 0, 0, 0};
  lpc->ControllerInfo().WPG().mSetActiveWPNo(4);
  EXPECT_EQ(lpc->GetW0Info(), -1);
  EXPECT_EQ(lpc->GetW0(1), -1);
  EXPECT_EQ(lpc->ControllerInfo().WPG().ActiveWPNo(), 4);
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().WPG().WPx(1).x(), 0);
  EXPECT_TRUE(MemoHas("LPCDRV: Work piece number out of bounds"));
  EXPECT_THROW(lpc->GetW0(15), platform::Exception);
}

// A silent board gives 2, not the -1 of a reply that was refused.
TEST_F(LPCRealTimeTest, WorkPieceReadWithoutReply) {
  Connected();
  fake->Queue(wire::CNC_GETW, FakeTransport::Silent());
  EXPECT_EQ(lpc->GetW0(0), 2);
  EXPECT_TRUE(MemoHas("LPCDRV: No feedback from controller"));
}

// The request carries axis 1 and 500 steps, but the reply holds 0x09C4, which is 2500. The stored
// zero must be the 2.5 mm of the board, not the 0.5 mm asked for.
TEST_F(LPCRealTimeTest, SetW0TakesTheBoardsZero) {
  Connected();
  fake->Queue(wire::CNC_SETW, FakeTransport::Of(Bytes{236, 4, 0xC4, 0x09, 0, 0}));
  EXPECT_EQ(lpc->SetW0(2, 1, 0.5), 0);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"EC 05 01 F4 01 00 00"}));
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().WPG().WPx(2).y(), 2.5);
}

// The 17 data bytes, 0x11, are the work piece number and four 32-bit positions. They are taken
// from the stored zero, so that zero must be set before the call.
TEST_F(LPCRealTimeTest, ActiveWorkPieceGoesOutWithItsZero) {
  Connected();
  lpc->ControllerInfo().WPG().WPx(6).Assign(1, 2, 3, 0);
  EXPECT_EQ(lpc->SetW0Active(6), 0);
  EXPECT_EQ(SentHex(),
            (std::vector<std::string>{"ED 11 06 E8 03 00 00 D0 07 00 00 B8 0B 00 00 00 00 00 00"}));
  EXPECT_EQ(lpc->ControllerInfo().WPG().ActiveWPNo(), 6);
  EXPECT_THROW(lpc->SetW0Active(15), platform::Exception);
}

TEST_F(LPCRealTimeTest, G92OffsetsAndTheCancelledFlag) {
  Connected();
  fake->g92.Ofs = {2000, 0, -500, 0};
  EXPECT_EQ(lpc->GetG92OfsInfo(), 0);
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().ActG92Ofs().x(), 2);
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().ActG92Ofs().z(), -0.5);
  EXPECT_TRUE(fake->PayloadsOf(wire::CNC_SET_G92OFSR).empty());

  // With this flag set the offsets count as cancelled: although the fake still reports 2000 for X,
  // the stored offset becomes 0. The call also sends a short flags frame back to the board, which
  // the first read, without the flag, did not do.
  fake->g92.Flags = 1;
  EXPECT_EQ(lpc->GetG92OfsInfo(), 0);
  EXPECT_DOUBLE_EQ(lpc->ControllerInfo().ActG92Ofs().x(), 0);
  ASSERT_EQ(fake->PayloadsOf(wire::CNC_SET_G92OFSR).size(), 1u);
  EXPECT_EQ(ToHex(fake->PayloadsOf(wire::CNC_SET_G92OFSR)[0]), "AA 04 03 00 01 01");
  EXPECT_TRUE(MemoHas("LPCDRV: Set G92 flags: SUCCESS"));

  fake->ClearPayloads();
  // Sends 18 data bytes: two leading bytes and four offsets in steps. -0.001 mm is one step below
  // zero, hence FF FF FF FF.
  EXPECT_EQ(lpc->SetG92Ofs(TCVector(1, 0, 0, -0.001)), 0);
  EXPECT_EQ(
      SentHex(),
      (std::vector<std::string>{"AA 12 01 01 E8 03 00 00 00 00 00 00 00 00 00 00 FF FF FF FF"}));
}

// As with the work piece read, silence returns 2 and leaves a memo line.
TEST_F(LPCRealTimeTest, SetG92OfsWithoutReply) {
  Connected();
  fake->Queue(wire::CNC_SET_G92OFSR, FakeTransport::Silent());
  EXPECT_EQ(lpc->SetG92Ofs(TCVector()), 2);
  EXPECT_TRUE(MemoHas("LPCDRV: No feedback from controller"));
}

}  // namespace
}  // namespace nelvo::test
