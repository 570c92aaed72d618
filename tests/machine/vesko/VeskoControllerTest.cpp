/*
 * Tests the controller as a whole against a simulated board that records the frames it receives
 * and answers from values the test sets. Connect identifies the board, reads its position and
 * brings it into a known state; from then on a status timer polls it and decodes the replies into
 * the controller information. Commands go out as single frames and return 0, or a negative code
 * when there is no link or no answer. The tests call onStaTimer directly for a poll at a chosen
 * moment, and waits run on the test's clock.
 */
#include "machine/vesko/VeskoController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "machine/protocol/StateBits.h"
#include "tests/machine/vesko/VeskoFixture.h"

namespace nelvo::machine {
namespace {

using test::FakeBoard;
using Bytes = std::vector<uint8_t>;
using Error = std::pair<int, std::string>;

class VeskoControllerTest : public test::VeskoFixture {};

TEST_F(VeskoControllerTest, StartsClosedWithItsPresets) {
  EXPECT_FALSE(driver.Connected());
  EXPECT_EQ(driver.HardwareVersionStr(), "0.0");
  EXPECT_EQ(driver.CompilationDateTime(), "30th Of November 2018");
  EXPECT_EQ(driver.ControllerInfo().BufSize(), 16384u);
  EXPECT_EQ(driver.IODriver().ProductName(), "NELVO Vesko V1.0");
  // The information object must start with the controller's own resolutions, since positions are
  // converted with them from the first connect on.
  for (int axis = 0; axis < 4; ++axis) {
    EXPECT_EQ(driver.ControllerInfo().Resolution().GetItem(axis),
              VeskoController::cResolution[static_cast<size_t>(axis)]);
  }
  EXPECT_FALSE(driver.StatusTimer().Enabled());
  EXPECT_FALSE(driver.Cursor().Timer().Enabled());
  EXPECT_EQ(driver.ShowConfigurationDialog(), 0);
  EXPECT_EQ(driver.UpdateConfigurationDialog(), 0);
  EXPECT_EQ(driver.rM04(), -1);
  EXPECT_EQ(driver.SetM0(1, 2, 3, 4), -1);
}

TEST_F(VeskoControllerTest, ConnectSendsTheStartSequenceAndAnchorsOnTheBoardPosition) {
  // Board positions count TicksPerStep to a step. 2000 steps at 0.001 mm and -400 at 0.005 mm are
  // the 2.0 and -2.0 checked below.
  board->position = {TicksPerStep * 2000, -TicksPerStep * 400, 0, 5};
  ASSERT_EQ(driver.Connect(), 0);
  // The order matters: the device must identify itself before its position is read, and the state
  // flags are switched off before the sequence buffer is cleared. Flag 0x04 stays on while the
  // four axes each get their 0x8B bit set and taken back, then it is released. Only after that is
  // flag 0x01, run, switched on.
  const std::vector<Bytes> expected{
      {0x24, 0x01, 0x94, 0x02, 0xC0, 0x5D},
      {0x24, 0x01, 0x8C, 0x00},
      {0x24, 0x01, 0x8A, 0x02, 0x8A, 0x00},
      {0x24, 0x01, 0x95, 0x04, 0x00, 0x00, 0x00, 0x80},
      {0x24, 0x01, 0x82, 0x04, 0x02, 0x00, 0x00, 0x00},
      {0x24, 0x01, 0x82, 0x04, 0x01, 0x00, 0x00, 0x00},
      {0x24, 0x01, 0x82, 0x04, 0x04, 0x00, 0x01, 0x00},
      {0x24, 0x01, 0x8B, 0x02, 0x01, 0x00},
      {0x24, 0x01, 0x8B, 0x02, 0x00, 0x00},
      {0x24, 0x01, 0x8B, 0x02, 0x02, 0x00},
      {0x24, 0x01, 0x8B, 0x02, 0x00, 0x00},
      {0x24, 0x01, 0x8B, 0x02, 0x04, 0x00},
      {0x24, 0x01, 0x8B, 0x02, 0x00, 0x00},
      {0x24, 0x01, 0x8B, 0x02, 0x08, 0x00},
      {0x24, 0x01, 0x8B, 0x02, 0x00, 0x00},
      {0x24, 0x01, 0x82, 0x04, 0x04, 0x00, 0x00, 0x00},
      {0x24, 0x01, 0x82, 0x04, 0x01, 0x00, 0x01, 0x00},
      {0x24, 0x01, 0x95, 0x04, 0x00, 0x00, 0x00, 0x80},
  };
  EXPECT_EQ(board->frames, expected);
  ASSERT_EQ(board->times.size(), expected.size());
  // The board gets at least 200 ms after the run flag before the last feed rate follows.
  EXPECT_GE(board->times.back() - board->times[board->times.size() - 2], 200u);
  EXPECT_TRUE(driver.Connected());
  EXPECT_EQ(connected, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(driver.FirmwareVersion(), "VE 1.2");
  EXPECT_EQ(driver.ADC().AxisCount, 4);
  EXPECT_EQ(driver.ADC().CPUName, "EP4CE");
  EXPECT_EQ(driver.C0Last(0), 2.0);
  EXPECT_EQ(driver.C0Last(1), -2.0);
  // CommandedSteps holds the raw board count, so the fourth axis shows 5 and not a distance.
  EXPECT_EQ(driver.CommandedSteps()[3], 5.0L);
  EXPECT_TRUE(driver.StatusTimer().Enabled());
  EXPECT_TRUE(driver.Cursor().Timer().Enabled());
  EXPECT_TRUE(driver.ControllerInfo().ManualMode());
}

// A silent board and one that echoes the wrong command are treated alike. A failed identification
// gives -123 and a failed position read gives -1, but both close the port again, start no timer
// and raise no connect event.
TEST_F(VeskoControllerTest, AConnectThatFailsLeavesTheLinkClosed) {
  struct Case {
    uint8_t cmd;
    FakeBoard::Answer answer;
    int result;
    Error last;
  };
  const std::vector<Case> cases{
      {rCMD_GET_DEVICE_INFO,
       FakeBoard::Answer::Silent,
       -123,
       {129, "No Or wrong answer from NELVO controller"}},
      {rCMD_GET_DEVICE_INFO,
       FakeBoard::Answer::WrongEcho,
       -123,
       {129, "No Or wrong answer from NELVO controller"}},
      {rCMD_READ_CONTROLLER_INFO,
       FakeBoard::Answer::WrongEcho,
       -1,
       {129, "USB ready but error on data trasmission"}},
  };
  for (const Case& c : cases) {
    board->answers = {{c.cmd, c.answer}};
    errors.clear();
    EXPECT_EQ(driver.Connect(), c.result);
    ASSERT_FALSE(errors.empty());
    // Only the last error is compared, because a lower level may have raised its own before it.
    EXPECT_EQ(errors.back(), c.last);
    EXPECT_FALSE(driver.IODriver().connected());
    EXPECT_FALSE(driver.Connected());
    EXPECT_FALSE(driver.StatusTimer().Enabled());
    EXPECT_EQ(connected, 0);
  }
  board->answers.clear();
  // The same driver connects once the board answers, so a failed attempt leaves nothing behind
  // that blocks the next.
  EXPECT_EQ(driver.Connect(), 0);
}

TEST_F(VeskoControllerTest, AMissingPortIsNoAnswerFromTheDevice) {
  // Without its link the port cannot be opened, so the connect ends before any frame is written.
  std::filesystem::remove(core::AppDataDir() + "ports/COM15");
  EXPECT_EQ(driver.Connect(), -123);
  EXPECT_EQ(errors, (std::vector<Error>{{99, "No answer from USB device"}}));
  EXPECT_TRUE(board->frames.empty());
  EXPECT_FALSE(driver.Connected());
}

TEST_F(VeskoControllerTest, TheStatusIsDecodedIntoTheControllerInformation) {
  Connect();
  // Keeps the fill level where the test puts it, so that the free space can be predicted for each
  // poll.
  board->drains = false;
  board->status.SpindleSpeedFactor = 8192;
  board->status.SpindleSpeedValue = 1234;
  board->status.DigitalIn = 0x55;
  board->status.ProgramNo = 77;
  board->status.ToolNo = 3;
  board->status.Feed = 900;
  board->status.Axis[0].Velocity = VelToVelType(351843721);  // 1 mm/s at 0.001
  board->position[0] = int64_t{1000} * TicksPerStep;
  struct Case {
    uint32_t bufCount;
    uint32_t free;
  };
  // Free space is 16384 minus the fill level. A level of 20000 would make the unsigned difference
  // wrap to a huge number, so it has to become 0.
  for (const Case& c : std::vector<Case>{{100, 16284}, {16384, 0}, {20000, 0}, {0, 16384}}) {
    board->bufCount = c.bufCount;
    driver.onStaTimer();
    EXPECT_EQ(driver.ControllerInfo().FreeBuf(), c.free) << c.bufCount;
  }
  const TControllerInfo& info = driver.ControllerInfo();
  // The board's full scale is 16384 for a factor of 1000, so 8192 reads as 500.
  EXPECT_DOUBLE_EQ(info.SpindleSpeedFactor(), 500);
  EXPECT_EQ(info.SpindleSpeedValue(), 1234);
  EXPECT_EQ(info.DigitalIn()[0], 0x55u);
  EXPECT_EQ(info.ProgramNo(), 77);
  EXPECT_EQ(info.ToolNo(), 3);
  EXPECT_EQ(info.Feed(), 900);
  EXPECT_DOUBLE_EQ(info.M0().x(), 1.0);
  EXPECT_NEAR(info.Velocity().x(), 1.0, 1e-9);
  EXPECT_EQ(driver.Position(0), 1.0);
}

TEST_F(VeskoControllerTest, StateFlagsAndOutputsBecomeTheirInformationBits) {
  Connect();
  struct Case {
    uint16_t flags;
    uint32_t bits;
  };
  for (const Case& c : std::vector<Case>{{sfRUN, protocol::mbCNC_RUN},
                                         {sfAUTO, protocol::mbCNC_AUTOMATIC},
                                         {sfM30, protocol::mbCNC_M30_Mask},
                                         {sfT0X_REACHED, protocol::mbCNC_T0X_REACHED_Mask},
                                         {sfFIFO_CLR, 0}}) {
    // The board's flags sit at other bit positions than those of the controller information, so
    // each is translated by itself. The mask picks the four bits compared here, and the
    // buffer-clear flag must set none of them.
    board->status.ProcessingState = c.flags;
    driver.onStaTimer();
    EXPECT_EQ(driver.ControllerInfo().ProcessingState() & 0x060028u, c.bits) << c.flags;
  }
  board->status.DigitalOut = ioM03 | ioM68;
  driver.onStaTimer();
  EXPECT_EQ(driver.ControllerInfo().DigitalOut()[0],
            uint32_t{protocol::pfCNC_M03_MASK} | protocol::pfCNC_M68_MASK);
  // A second, different pattern shows that outputs no longer reported are cleared and not merely
  // added to.
  board->status.DigitalOut = ioM08 | ioM10;
  driver.onStaTimer();
  EXPECT_EQ(driver.ControllerInfo().DigitalOut()[0],
            uint32_t{protocol::pfCNC_M08_MASK} | protocol::pfCNC_M10_MASK);
}

TEST_F(VeskoControllerTest, PollsCarryTheirIdsInTurn) {
  ASSERT_EQ(driver.Connect(), 0);
  for (int i = 0; i < 5; ++i) {
    driver.onStaTimer();
  }
  std::vector<uint8_t> ids;
  // The recorded replies run parallel to the frames, so one index serves both.
  for (size_t i = 0; i < board->frames.size(); ++i) {
    const Bytes& f = board->frames[i];
    if (f.at(2) == rCMD_READ_CONTROLLER_INFO) {
      ids.push_back(f.at(4));
      EXPECT_EQ(board->replyLengths[i], 80);  // four axes, though the board names three
    } else if (f.at(2) == rCMD_GET_DEVICE_INFO) {
      EXPECT_EQ(board->replyLengths[i], 18);
    } else {
      EXPECT_EQ(board->replyLengths[i], 4);
    }
  }
  // The read inside Connect uses 138. The timer polls then count from 1 and wrap after 3, which
  // gives 1, 2, 3, 0, 1.
  EXPECT_EQ(ids, (std::vector<uint8_t>{138, 1, 2, 3, 0, 1}));
}

TEST_F(VeskoControllerTest, EachConnectDecodesTheFlagsAfresh) {
  board->status.ProcessingState = sfAUTO;
  Connect();
  EXPECT_TRUE(driver.ControllerInfo().mGetAuto());
  driver.Disconnect();
  // The board still reports the same flags as before. If the driver compared them with those of
  // the last connection it would see no change and leave automatic mode undetected.
  driver.ControllerInfo().SetProcessingState(0);
  Connect();
  EXPECT_TRUE(driver.ControllerInfo().mGetAuto());

  // A second driver on a board in the same state, after the first one.
  auto port = std::make_unique<FakeBoard>(clock);
  // The board must be prepared before it is moved into the driver, which owns it from then on.
  port->status.ProcessingState = sfAUTO;
  driver.Disconnect();
  test::TestVesko second(loop, keys, clock);
  second.SetIODriver(std::make_unique<TIOEp4MiniDriver>(std::move(port)));
  ASSERT_EQ(second.Connect(), 0);
  // The remembered flags must belong to one driver. If they were shared, this one would take the
  // state for already decoded.
  EXPECT_TRUE(second.ControllerInfo().mGetAuto());
}

TEST_F(VeskoControllerTest, AWrongEchoIsAFailedPollThatKeepsTheOldValues) {
  Connect();
  board->status.ProgramNo = 5;
  driver.onStaTimer();
  board->status.ProgramNo = 6;
  board->answers = {{rCMD_READ_CONTROLLER_INFO, FakeBoard::Answer::WrongEcho}};
  driver.onStaTimer();
  // The decoded information and the raw record both keep 5, so a reply with the wrong echo is
  // discarded as a whole.
  EXPECT_EQ(driver.ControllerInfo().ProgramNo(), 5);
  EXPECT_EQ(driver.ControllerDataRec().ProgramNo, 5);
  // One failed poll raises two errors, first from the read itself and then from the timer that
  // called it.
  EXPECT_EQ(errors, (std::vector<Error>{{-1, "No answer on reading controller information"},
                                        {-1, "No answer on reading controller info"}}));
  EXPECT_TRUE(driver.Connected());
}

TEST_F(VeskoControllerTest, ThreeSilentPollsInARowTakeTheLinkDown) {
  Connect();
  board->answers = {{rCMD_READ_CONTROLLER_INFO, FakeBoard::Answer::Silent}};
  driver.onStaTimer();
  driver.onStaTimer();
  board->answers.clear();
  // Two failures, one good poll and two more failures make four in all but never three in a row,
  // so the link has to survive them.
  driver.onStaTimer();  // a good one starts the count again
  board->answers = {{rCMD_READ_CONTROLLER_INFO, FakeBoard::Answer::Silent}};
  std::vector<std::string> linkErrors;
  driver.SetOnIoDriverError(
      [&linkErrors](machine::TNelvoController&, const std::string& s) { linkErrors.push_back(s); });
  driver.onStaTimer();
  driver.onStaTimer();
  EXPECT_TRUE(driver.Connected());
  EXPECT_TRUE(linkErrors.empty());
  EXPECT_TRUE(reports.texts().empty());
  // Puts work into the execution queue, to show that losing the link stops it.
  driver.AddExecBuf(std::make_unique<TExecF>(nullptr, 0, 100));
  driver.onStaTimer();
  EXPECT_FALSE(driver.Connected());
  EXPECT_FALSE(driver.IODriver().connected());
  EXPECT_FALSE(driver.StatusTimer().Enabled());
  EXPECT_FALSE(driver.Cursor().Timer().Enabled());
  // Going down stops the queue and both timers as well as the port, so nothing keeps trying to
  // send to a board that is gone.
  EXPECT_TRUE(driver.QueueStopped());
  EXPECT_EQ(disconnected, 1);
  // Single failures raise only error events; the report is written once, when the link is given
  // up.
  EXPECT_EQ(reports.texts(), std::vector<std::string>{"No answer on reading controller info"});
  // The window disconnects on the link-error event, as for any transport.
  EXPECT_EQ(linkErrors, std::vector<std::string>{"No answer on reading controller info"});
  const size_t sent = board->frames.size();
  // Time passes with the timers off: no frame goes out and the disconnect event is not raised
  // again.
  Tick(20);
  EXPECT_EQ(board->frames.size(), sent);
  EXPECT_EQ(disconnected, 1);
}

TEST_F(VeskoControllerTest, ImmediateCommandsSendTheirValues) {
  Connect();
  struct Case {
    std::function<int()> command;
    Bytes frame;
  };
  // The values show the scales and their limits. A speed of 5000 is sent as 12000, so 12000 would
  // be 28800 but is held at 23999. Rates end at 1000, which is 0x4000 for the spindle and
  // 0x80000000 for the feed. Output frames carry the new levels first and then the bits they apply
  // to, so rM69 sends zero with 0x0400. State frames carry the flag and then 1 or 0, which is why
  // a value of 3 goes out as 1.
  const std::vector<Case> cases{
      {[&] { return driver.SetSpeed(1, 12000); }, {0x24, 0x01, 0x94, 0x02, 0xBF, 0x5D}},
      {[&] { return driver.SetSpeed(1, 5000); }, {0x24, 0x01, 0x94, 0x02, 0xE0, 0x2E}},
      {[&] { return driver.SetSpeedRate(0, 1200); }, {0x24, 0x01, 0x8D, 0x02, 0x00, 0x40}},
      {[&] { return driver.SetSpeedRate(0, 1000); }, {0x24, 0x01, 0x8D, 0x02, 0x00, 0x40}},
      {[&] { return driver.SetSpeedRate(0, 500); }, {0x24, 0x01, 0x8D, 0x02, 0x00, 0x20}},
      {[&] { return driver.SetDuty(0, 50); }, {0x24, 0x01, 0x8D, 0x02, 0x00, 0x20}},
      {[&] { return driver.SetFeedRateInternal(1000); },
       {0x24, 0x01, 0x95, 0x04, 0x00, 0x00, 0x00, 0x80}},
      {[&] { return driver.SetFeedRateInternal(2000); },
       {0x24, 0x01, 0x95, 0x04, 0x00, 0x00, 0x00, 0x80}},
      {[&] { return driver.SetFeedRateInternal(500); },
       {0x24, 0x01, 0x95, 0x04, 0x00, 0x00, 0x00, 0x40}},
      {[&] { return driver.rM03(); },
       {0x24, 0x01, 0x83, 0x08, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00}},
      {[&] { return driver.rM69(); },
       {0x24, 0x01, 0x83, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00}},
      {[&] { return driver.rM30(); }, {0x24, 0x01, 0x82, 0x04, 0x08, 0x00, 0x01, 0x00}},
      {[&] { return driver.SetProcessingState(protocol::mbCNC_RUN, 3); },
       {0x24, 0x01, 0x82, 0x04, 0x01, 0x00, 0x01, 0x00}},
      {[&] { return driver.SetTool(7); }, {0x24, 0x01, 0x88, 0x02, 0x07, 0x00}},
      {[&] { return driver.SetProgramNumber(0x01020304); },
       {0x24, 0x01, 0x8E, 0x04, 0x04, 0x03, 0x02, 0x01}},
  };
  for (const Case& c : cases) {
    board->frames.clear();
    EXPECT_EQ(c.command(), 0);
    EXPECT_EQ(board->frames, std::vector<Bytes>{c.frame});
  }
  board->frames.clear();
  // An unknown state bit counts as success but sends nothing, while axis 4 is refused with -2, as
  // axes run from 0 to 3.
  EXPECT_EQ(driver.SetProcessingState(256, 0), 0);
  EXPECT_EQ(driver.ResetPositionReg(4), -2);
  EXPECT_TRUE(board->frames.empty());
  // Commands also update the information at once: the last feed command was 500, and no poll has
  // run since.
  EXPECT_EQ(driver.ControllerInfo().FeedFactor(), 500);
  EXPECT_EQ(driver.ControllerInfo().Feed(), 1000);
  // A negative speed throws instead of returning a code, and raises no error event.
  EXPECT_THROW(driver.SetSpeed(1, -5), platform::ERangeError);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VeskoControllerTest, AnUnansweredCommandRaisesItsMessage) {
  Connect();
  board->answers = {{rCMD_SETSPINDLE_SPEED, FakeBoard::Answer::Silent},
                    {rCMD_SET_FEED_RATE, FakeBoard::Answer::Silent},
                    {rCMD_SET_TOOL_NO, FakeBoard::Answer::Silent}};
  EXPECT_EQ(driver.SetSpeed(1, 100), -1);
  EXPECT_EQ(driver.SetFeedRateInternal(100), -1);
  EXPECT_EQ(driver.SetTool(1), -1);
  // Three commands fail but two errors arrive, so a caller has to look at the result and cannot
  // rely on the event alone.
  EXPECT_EQ(errors,
            (std::vector<Error>{{-1, "No answer on setting spindle speed"}, {-1, "IO Error"}}));
}

TEST_F(VeskoControllerTest, WithTheLinkDownEveryCommandSendsNothing) {
  Connect();
  driver.Disconnect();
  EXPECT_EQ(disconnected, 1);
  // Cleared after the disconnect, so the check further down counts only frames sent without a
  // link.
  board->frames.clear();
  const std::vector<std::function<int()>> commands{
      [&] { return driver.SetSpeed(1, 100); },
      [&] { return driver.SetFeedRateInternal(100); },
      [&] { return driver.SetProcessingStateInternal(sfRUN, 1); },
      [&] { return driver.rM03(); },
      [&] { return driver.Run(); },
      [&] { return driver.Pause(); },
      [&] { return driver.ResetVelocityReg(0); },
      [&] { return driver.Jog(0, core::TCVector(1, 0, 0, 0)); },
      [&] { return driver.Step(1, 1, 1); },
      [&] { return driver.MovePkt(TAdpkt{}); },
      [&] {
        TVeskoControllerDataRec rec;
        return driver.ReadControllerInfo(1, rec);
      },
  };
  for (const auto& command : commands) {
    EXPECT_EQ(command(), -1);
  }
  std::string firmware;
  EXPECT_EQ(driver.GetFirmwareVersion(firmware), -1);
  EXPECT_TRUE(board->frames.empty());
  EXPECT_TRUE(errors.empty());
  // The motion calls must not queue anything either. Packets left here would move the machine
  // after the next connect.
  EXPECT_TRUE(driver.PktBuffer().Empty());
  // Disconnecting twice is harmless and raises the event once.
  driver.Disconnect();
  EXPECT_EQ(disconnected, 1);
}

TEST_F(VeskoControllerTest, ModesSwitchTheCursorAndTheBoard) {
  Connect();
  EXPECT_EQ(driver.SetAutomaticMode(), 0);
  // In automatic mode the program moves the axes, so the manual cursor has to stop sampling its
  // keys.
  EXPECT_FALSE(driver.Cursor().Timer().Enabled());
  EXPECT_EQ(board->frames.back(), Frame({0x24, 0x01, 0x82, 0x04, 0x02, 0x00, 0x01, 0x00}));
  // Step values are stored in thousandths of a millimetre, so 250 becomes a jog distance of 0.25.
  driver.ControllerInfo().JogInfo().SetStepValue(1, 2, 250);
  driver.ControllerInfo().JogInfo().mSetSelMode(0);
  driver.IncJogMode();
  EXPECT_EQ(driver.Cursor().CursorMode(), TManualCursor::CURSOR_JOG1);
  EXPECT_EQ(driver.Cursor().mGetdsJog(2), 0.25L);
  // Stepping on from the last mode, 2, wraps to continuous movement.
  driver.ControllerInfo().JogInfo().mSetSelMode(2);
  driver.IncJogMode();
  EXPECT_EQ(driver.Cursor().CursorMode(), TManualCursor::CURSOR_CONTINUOUS);
  // Outside automatic mode the feed goes to the cursor.
  driver.ControllerInfo().SetProcessingState(0);
  board->frames.clear();
  EXPECT_EQ(driver.SetFeedRate(250), 0);
  EXPECT_TRUE(board->frames.empty());
  EXPECT_EQ(driver.Cursor().FeedRate(), 0.25);
}

TEST_F(VeskoControllerTest, ClearingTheSequenceBufferHoldsTheClearFor100Ms) {
  Connect();
  EXPECT_EQ(driver.ClearSequenceBuf(), 0);
  // Flag 0x04 is switched on and, 100 ms later, off again. Without the second frame the clear
  // would stay active.
  EXPECT_EQ(board->frames, (std::vector<Bytes>{{0x24, 0x01, 0x82, 0x04, 0x04, 0x00, 0x01, 0x00},
                                               {0x24, 0x01, 0x82, 0x04, 0x04, 0x00, 0x00, 0x00}}));
  EXPECT_EQ(board->times[1] - board->times[0], 100u);
}

TEST_F(VeskoControllerTest, SettingsGoToTheCursorAndTheTransport) {
  platform::IniFile ini;
  ini.WriteString("uIOEp4MiniDriver", "ComPortName", "COM4");
  ini.WriteString("FPGACursor", "dt_MotionPackage", "1400000");
  ini.WriteString("ManualFeedConfig", "a1x", "100");
  ini.WriteString("ManualFeedConfig", "a2x", "-100");
  ini.WriteString("ManualFeedConfig", "vxMax", "6000");
  driver.ReadIni(ini);
  EXPECT_EQ(driver.IODriver().ComPortName(), "COM4");
  const TManualCursor& cursor = driver.Cursor();
  EXPECT_EQ(cursor.dt(), 1400000);
  EXPECT_EQ(cursor.mGetResolution(0), driver.ControllerInfo().Resolution().x());
  EXPECT_EQ(cursor.mGetaI(0), 100);
  // One maximum from the settings serves both directions, so vxMax 6000 also becomes the negative
  // limit.
  EXPECT_EQ(cursor.mGetvMaxNeg(0), -6000);
  // The cursor needs the resolution before the accelerations, as the raw value depends on it.
  EXPECT_EQ(cursor.Integrator(0).daUp, aToaValue(100, driver.ControllerInfo().Resolution().x()));
  platform::IniFile out;
  driver.WriteIni(out);
  EXPECT_EQ(out.ReadString("uIOEp4MiniDriver", "ComPortName", ""), "COM4");
  EXPECT_EQ(out.ReadString("FPGACursor", "dt_MotionPackage", ""), "1400000");
}

TEST_F(VeskoControllerTest, AManualFeedTheBoardCannotTakeRefusesThatAxis) {
  platform::IniFile ini;
  for (const char* key : {"Denominator0", "Denominator1"}) {
    ini.WriteString("MachineSettings", key, "1000");  // 0.001 mm per step
  }
  // At 0.001 mm per step this is about 7e9 raw, far beyond the 16 bits of a packet acceleration.
  ini.WriteString("ManualFeedConfig", "a1y", "1e9");
  EXPECT_EQ(driver.ReadIni(ini), -1);
  EXPECT_FALSE(driver.Cursor().Integrator(1).Valid());
  // A failure on Y must not keep the other axes from taking their settings, though ReadIni as a
  // whole returns -1.
  EXPECT_TRUE(driver.Cursor().Integrator(0).Valid());
  ASSERT_FALSE(reports.texts().empty());
  EXPECT_EQ(reports.texts().back(), "Manual feed settings of axis Y: Range check error");
}

TEST_F(VeskoControllerTest, WaitingForRoomPollsTheStatusWithoutRunningEvents) {
  // A request for no room succeeds even without a link, so it has to be answered before the link
  // is checked.
  EXPECT_EQ(driver.WaitUntilFifoReady(-1), 0);
  EXPECT_EQ(driver.WaitUntilFifoReady(100), -1);  // no link
  Connect();
  driver.ControllerInfo().SetFreeBuf(0);
  board->drains = false;
  // This leaves 384 bytes free, too few for the 1000 asked for.
  board->bufCount = 16000;
  const uint64_t start = clock.TickCount();
  EXPECT_EQ(driver.WaitUntilFifoReady(1000), -1);
  // The wait gives up after 50 polls of 200 ms, ten seconds on the clock. It moves time on and
  // polls by itself, without the event loop.
  EXPECT_EQ(clock.TickCount() - start, 50u * 200u);
  board->drains = true;
  // Asks for the entire buffer, so the call returns only once the board has emptied it.
  EXPECT_EQ(driver.WaitUntilFifoReady(16384), 0);
  EXPECT_EQ(driver.ControllerInfo().FreeBuf(), 16384u);
}

TEST_F(VeskoControllerTest, ItsOwnSettingsFileHoldsTheCursorSection) {
  platform::IniFile ini;
  ini.WriteString("FPGACursor", "dt_MotionPackage", "1000000");
  driver.ReadIni(ini);
  EXPECT_EQ(driver.WriteIniFile(), 0);
  const platform::IniFile file(core::AppDataDir() + "VeskoController.ini");
  // Only the cursor section belongs in this file; the port name and the machine settings are
  // written elsewhere.
  EXPECT_EQ(file.ReadSections(), std::vector<std::string>{"FPGACursor"});
  EXPECT_EQ(file.ReadString("FPGACursor", "dt_MotionPackage", ""), "1000000");
  // Empty settings put the packet length back to its default, so the value found afterwards can
  // only come from the file.
  driver.Cursor().ReadIni(platform::IniFile());
  EXPECT_EQ(driver.ReadIniFile(), 0);
  EXPECT_EQ(driver.Cursor().dt(), 1000000);
}

}  // namespace
}  // namespace nelvo::machine
