#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/CVector.h"
#include "machine/arm7/LPCController.h"
#include "machine/controller/KeyStateTable.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/StateBits.h"
#include "machine/transport/IORS232Driver.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Rounding.h"
#include "tests/e2e/SimProcess.h"
#include "tests/machine/support/MemoLines.h"

namespace nelvo::test {
namespace {

using core::TCVector;
namespace wire = machine::protocol;

// The board driver as the main window runs it: on the real clock, its
// status timer and queue timer on an event loop, its keep-alive thread
// running, the link "Simulator" on COM5.
class TArm7Desktop {
public:
  TArm7Desktop() : lpc(loop, keys, clock) {
    lpc.setDebug(&memo);
    lpc.SetDebugEnabled(true);
    lpc.SetOnError([this](machine::TNelvoController&, int code, const std::string& text) {
      errors.push_back(std::to_string(code) + " " + text);
    });
    machine::TControllerInfo& info = lpc.ControllerInfo();
    for (int axis = 0; axis < core::MaxAxis; ++axis) {
      info.SetResolution(axis, 0.001);
    }
    info.SetMaxFeed(2000);
    info.Seta1(100);
    info.Seta2(-100);
  }

  // Lets the loop's timers run, polling every 20 ms, until done holds.
  template <typename Done>
  bool RunUntil(Done done) {
    return Eventually([&] {
      loop.ProcessDue();
      return done();
    });
  }
  bool MemoHas(const std::string& line) const {
    const auto lines = memo.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  std::array<int, 4> M0Steps() const {
    const TCVector m0 = lpc.ControllerInfo().M0();
    std::array<int, 4> steps{};
    for (int axis = 0; axis < core::MaxAxis; ++axis) {
      steps[static_cast<std::size_t>(axis)] = static_cast<int>(
          platform::roundEven(m0.GetItem(axis) / lpc.ControllerInfo().Resolution().GetItem(axis)));
    }
    return steps;
  }

  platform::MonotonicClock clock;
  platform::EventLoop loop{clock};
  machine::TKeyStateTable keys;
  MemoLines memo;
  std::vector<std::string> errors;
  machine::TLPCController lpc;
};

std::unique_ptr<machine::TExecG00> Move(bool feed, TCVector from, TCVector to, double v) {
  if (feed) {
    return std::make_unique<machine::TExecG01>(nullptr, 1, from, to, 0, v, 0);
  }
  return std::make_unique<machine::TExecG00>(nullptr, 0, from, to, 0, v, 0);
}

// The payloads of code that the driver put on the wire so far.
std::vector<TBytes> FramesOf(const TRelay& cable, std::uint8_t code) {
  std::vector<TBytes> frames = cable.FramesFromA();
  std::erase_if(frames, [code](const TBytes& p) { return p[0] != code; });
  return frames;
}

TEST(Arm7EndToEndTest, DriverRunsAProgramOnNelvoSim) {
  TSimBench bench;
  TArm7Desktop desktop;
  machine::TLPCController& lpc = desktop.lpc;
  ASSERT_TRUE(SimulatorAnswersOn("COM5"));
  ASSERT_EQ(lpc.SetIODriverRS232("COM5"), 0);

  ASSERT_EQ(lpc.Connect(), 0);
  EXPECT_TRUE(lpc.Connected());
  EXPECT_EQ(lpc.DetectHardware(), "NELVO CNC 2.0");
  EXPECT_EQ(lpc.ControllerInfo().BufSize(), 8192u);
  EXPECT_TRUE(desktop.MemoHas("LPCDRV: Motor configuration: SUCCESS"));
  EXPECT_TRUE(desktop.MemoHas("LPCDRV: Init manual feed configuration: SUCCESS"));

  ASSERT_EQ(lpc.SetAutomaticMode(), 0);
  ASSERT_EQ(lpc.SetFeedRate(2000), 0);
  // NelvoSim boots running; only a run from pause starts its feed ramp.
  ASSERT_EQ(lpc.Pause(), 0);
  ASSERT_EQ(lpc.Run(), 0);

  const TCVector origin(0, 0, 0, 0);
  const TCVector first(10, 5, 0, 0);
  const TCVector down(10, 5, -2, 0);
  const TCVector last(2.5, -4, -2, 0);
  lpc.AddExecBuf(std::make_unique<machine::TExecN>(nullptr, 0, 10));
  lpc.AddExecBuf(std::make_unique<machine::TExecG>(nullptr, 921));
  lpc.AddExecBuf(Move(true, origin, first, 600));
  lpc.AddExecBuf(std::make_unique<machine::TExecN>(nullptr, 0, 20));
  lpc.AddExecBuf(Move(true, first, down, 600));
  lpc.AddExecBuf(std::make_unique<machine::TExecN>(nullptr, 0, 30));
  lpc.AddExecBuf(Move(false, down, last, 2000));
  lpc.AddExecBuf(std::make_unique<machine::TExecM>(nullptr, 30, 0));

  ASSERT_TRUE(desktop.RunUntil([&] {
    return (lpc.ControllerInfo().ProcessingState() & wire::mbCNC_M30_Mask) != 0;
  })) << "state "
      << lpc.ControllerInfo().ProcessingState();
  // The keep-alive's reads leave the position alone, so the program end may
  // show before the position that goes with it: one full read brings it.
  ASSERT_EQ(lpc.UpdateControllerInfo(), 0);
  EXPECT_EQ(desktop.M0Steps(), (std::array<int, 4>{2500, -4000, -2000, 0}));
  EXPECT_EQ(lpc.ControllerInfo().ProgramNo(), 30);
  EXPECT_EQ(lpc.ExecQueueCount(), 0u);
  EXPECT_FALSE(lpc.BlockPending());
  EXPECT_FALSE(lpc.QueueStopped());

  // G92.1 left the cancelled flag on the board; the first read clears it,
  // the second finds nothing to clear.
  const std::size_t g92Writes = FramesOf(bench.cable, wire::CNC_SET_G92OFSR).size();
  EXPECT_EQ(lpc.GetG92OfsInfo(), 0);
  EXPECT_TRUE(desktop.MemoHas("LPCDRV: Set G92 flags: SUCCESS"));
  const auto afterFirst = FramesOf(bench.cable, wire::CNC_SET_G92OFSR);
  ASSERT_EQ(afterFirst.size(), g92Writes + 1);
  EXPECT_EQ(afterFirst.back(), (TBytes{0xAA, 0x04, 0x03, 0x00, 0x01, 0x01}));
  EXPECT_EQ(lpc.GetG92OfsInfo(), 0);
  EXPECT_EQ(FramesOf(bench.cable, wire::CNC_GET_G92OFSR).size(), 2u);
  EXPECT_EQ(FramesOf(bench.cable, wire::CNC_SET_G92OFSR).size(), g92Writes + 1);
  EXPECT_EQ(desktop.errors, std::vector<std::string>{});

  EXPECT_EQ(lpc.Disconnect(), 0);
  const platform::ProcessResult& result = bench.sim.Stop();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(ScreenRow(result.Output, 19).substr(2, 16), "Line No:      30");
}

}  // namespace
}  // namespace nelvo::test
