/*
 * Runs the monitor's button and switch actions against a driver and judges them mainly by the
 * frames the fake board records. A button is looked up by name and gets a context with the driver,
 * the manual clock and a memo sink; a switch's functions get the driver directly. Connect()
 * empties the recorded frames, so counts taken after it belong to the action under test. Queued
 * moves need Drain() before the board's position can be compared.
 */
#include "machine/vesko/VeskoMonitorModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/exec/ExecWords.h"
#include "platform/Exceptions.h"
#include "tests/machine/vesko/VeskoFixture.h"

namespace nelvo::test {
namespace {

using machine::FindVeskoMonitorButton;
using machine::kVeskoMonitorSwitches;

// Low byte first, whatever the host's own byte order: 4711 is 0x1267 and gives 67 12 00 00.
FakeBoard::Bytes Le32(std::initializer_list<uint32_t> values) {
  FakeBoard::Bytes bytes;
  for (uint32_t v : values) {
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<uint8_t>(v >> shift));
    }
  }
  return bytes;
}

FakeBoard::Bytes Le16(std::initializer_list<uint16_t> values) {
  FakeBoard::Bytes bytes;
  for (uint16_t v : values) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  return bytes;
}

// A frame's data: what follows the command and the length byte.
FakeBoard::Bytes DataOf(const FakeBoard::Bytes& frame) {
  // The frame must hold at least four bytes, or the iterator range is invalid; a frame with length
  // 0 gives an empty result.
  return FakeBoard::Bytes(frame.begin() + 4, frame.end());
}

class VeskoMonitorModelTest : public VeskoFixture {
protected:
  // A failed ASSERT leaves only Press, not the calling test, so an unknown name is marked as a
  // failure while the test runs on.
  void Press(const char* name) {
    const machine::TVeskoMonitorButton* button = FindVeskoMonitorButton(name);
    ASSERT_NE(button, nullptr) << name;
    machine::TVeskoMonitorContext context{driver, clock, tStart,
                                          [this](const std::string& l) { memo.push_back(l); }};
    button->action(context);
  }
  const machine::TVeskoMonitorSwitch& Switch(const std::string& name) {
    for (const auto& s : kVeskoMonitorSwitches) {
      if (s.name == name) {
        return s;
      }
    }
    // ASSERT macros need a void function, and there is no switch to refer to, so a missing name
    // throws; gtest reports the exception as a failure.
    throw std::logic_error("no switch " + name);
  }

  uint64_t tStart = 0;
  std::vector<std::string> memo;
};

TEST_F(VeskoMonitorModelTest, ImmediateCommandButtonsSendTheirValues) {
  struct Case {
    const char* button;
    uint8_t command;
    FakeBoard::Bytes data;
  };
  const std::vector<Case> cases{
      {"Button16", machine::rCMD_SET_DIGITAL_OUT, Le32({0xAABBCCDD, 0xAABBCCDD})},
      {"Button5", machine::rCMD_SET_DIGITAL_OUT, Le32({0xABCDEF01, 0xFF00FF00})},
      {"Button9", machine::rCMD_SET_DIGITAL_OUT, Le32({0, 0xFFFFFFFF})},
      {"Button11", machine::rCMD_SETSPINDLE_SPEED_RATE, Le16({8192})},  // 50 % duty
  };
  for (const Case& c : cases) {
    Connect();
    Press(c.button);
    ASSERT_EQ(board->frames.size(), 1u) << c.button;
    EXPECT_EQ(board->frames[0][2], c.command) << c.button;
    EXPECT_EQ(DataOf(board->frames[0]), c.data) << c.button;
  }
}

TEST_F(VeskoMonitorModelTest, ResetFifoHoldsTheClearFlagFor100ms) {
  Connect();
  Press("btnResetFifo");
  const auto frames = board->FramesOf(machine::rCMD_SET_PROCESSING_STATE);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(DataOf(frames[0]), Le16({machine::sfFIFO_CLR, 1}));
  EXPECT_EQ(DataOf(frames[1]), Le16({machine::sfFIFO_CLR, 0}));
  // times runs parallel to frames. The manual clock moves only when it is advanced, so the wait is
  // exactly 100 and needs no tolerance.
  EXPECT_EQ(board->times[1] - board->times[0], 100u);
}

TEST_F(VeskoMonitorModelTest, FirmwareInfoNamesTheAxesTheDriverReads) {
  Connect();
  Press("Button17");
  ASSERT_EQ(memo.size(), 2u);
  EXPECT_EQ(memo[0].rfind("FPGA-Firmware version: : ", 0), 0u);
  EXPECT_EQ(memo[1], "Supported Axes by FPGA firmware: 4");
  Press("Button4");
  EXPECT_EQ(memo.back(), "FA");
}

TEST_F(VeskoMonitorModelTest, MotionButtonsQueueTheirMoves) {
  Connect();
  Press("Button10");
  for (int axis = 0; axis < 4; ++axis) {
    EXPECT_NEAR(driver.C0Last(axis), 20.0, 1e-6);
  }
  // Kept by value before the press: the driver books the steps when the move is queued, so the
  // change shows before any motion is sent.
  const machine::TExtVec before = driver.CommandedSteps();
  Press("Button18");  // 1 mm/s for 1 s on X only
  EXPECT_GT(driver.CommandedSteps()[0], before[0]);
  EXPECT_EQ(driver.CommandedSteps()[1], before[1]);
  EXPECT_TRUE(board->Motions().empty());  // queued, not sent yet
  Drain();
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(static_cast<long double>(board->position[i]), driver.CommandedSteps()[i]);
  }
}

TEST_F(VeskoMonitorModelTest, ATestPacketGoesAtOnceOnAllAxesOrNotAtAll) {
  Connect();
  ASSERT_EQ(machine::VeskoMotion(driver, 100, 0.5, 0.005), 0);
  const auto motions = board->Motions();
  ASSERT_EQ(motions.size(), 1u);
  EXPECT_EQ(motions[0].time, machine::tTotVal(0.5));
  const int16_t a = machine::PktAcceleration(machine::CalcAccelleration(100, 0.005));
  // Without this check, an acceleration rounded to zero would let the comparison of the four axes
  // pass on a packet that moves nothing.
  EXPECT_NE(a, 0);
  EXPECT_EQ(motions[0].Acceleration, (std::array<int16_t, 4>{a, a, a, a}));
  EXPECT_EQ(machine::VelTypeToVelocity(motions[0].Velocity[3]), 0);
  board->frames.clear();
  // First the travel value, then the time is out of range. Both calls must throw before a frame is
  // sent.
  EXPECT_THROW(machine::VeskoMotion(driver, 1e12, 0.5, 0.005), platform::ERangeError);
  EXPECT_THROW(machine::VeskoMotion(driver, 1, 1e9, 0.005), platform::ERangeError);
  EXPECT_TRUE(board->frames.empty());
}

TEST_F(VeskoMonitorModelTest, LineNumberAndRealTimeProbe) {
  Press("Button14");
  ASSERT_EQ(driver.ExecQueueCount(), 1u);
  const auto* n = dynamic_cast<const machine::TExecN*>(driver.ExecQueue().front().get());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->Code(), 123);
  EXPECT_EQ(n->Value(), 0x7ABBCCDDu);
  Connect();
  Press("Button15");
  ASSERT_EQ(board->frames.size(), 2u);
  EXPECT_EQ(DataOf(board->frames[0]), Le16({machine::sfRUN, 1}));
  EXPECT_EQ(board->frames[1], (FakeBoard::Bytes{0x24, 0x01, 125, 0}));
}

TEST_F(VeskoMonitorModelTest, SwitchesRunTheirDriverOperations) {
  Connect();
  Switch("chkRun").off(driver);
  Switch("chkAuto").on(driver);
  const auto frames = board->FramesOf(machine::rCMD_SET_PROCESSING_STATE);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(DataOf(frames[0]), Le16({machine::sfRUN, 0}));
  EXPECT_EQ(DataOf(frames[1]), Le16({machine::sfAUTO, 1}));
  // checked is the table's own value and does not follow the actions: chkRun still reads true
  // although its off has just run.
  EXPECT_TRUE(Switch("chkRun").checked);
  EXPECT_FALSE(Switch("chkAuto").checked);
  Switch("chkEnableManualFeed").on(driver);
  EXPECT_TRUE(driver.Cursor().Timer().Enabled());
  Switch("chkEnableManualFeed").off(driver);
  EXPECT_FALSE(driver.Cursor().Timer().Enabled());
}

TEST_F(VeskoMonitorModelTest, IntegerEditsSendTheirValueOrNothing) {
  Connect();
  machine::VeskoSetProgramNumber(driver, "4711");
  machine::VeskoSetDigitalOut(driver, "255");
  ASSERT_EQ(board->frames.size(), 2u);
  EXPECT_EQ(board->frames[0][2], machine::rCMD_SET_PROGAM_NO);
  EXPECT_EQ(DataOf(board->frames[0]), Le32({4711}));
  EXPECT_EQ(DataOf(board->frames[1]), Le32({255, 0xFFFFFFFF}));
  // The whole text must convert before anything is sent, so the leading 12 is not used and the
  // frame count stays at 2.
  EXPECT_THROW(machine::VeskoSetProgramNumber(driver, "12a"), platform::EConvertError);
  EXPECT_EQ(board->frames.size(), 2u);
}

}  // namespace
}  // namespace nelvo::test
