/*
 * A short program is sent to a running NelvoSim over the serial transport, and its outcome is read
 * from status replies and from the simulator's screen. TDesktop wraps the driver so that the test
 * deals in request and reply bytes. The order matters: the simulator has to answer first, then it
 * is configured, paused and set running, and only then does the block go out. The screen is read
 * after the simulator has been stopped, when its captured output is complete.
 */
#include <gtest/gtest.h>

#include <array>

#include "machine/protocol/CmdGenerator.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/ControllerDataRec.h"
#include "machine/protocol/DeviceContextInfo.h"
#include "machine/protocol/LineCommand.h"
#include "machine/protocol/Requests.h"
#include "machine/protocol/StateBits.h"
#include "machine/transport/IORS232Driver.h"
#include "tests/e2e/SimProcess.h"

namespace nelvo::test {
namespace {

using namespace machine::protocol;
using TAxesSteps = std::array<std::int32_t, 4>;

// The desktop's end: the serial transport on COM5.
class TDesktop {
public:
  TDesktop() : mLink(machine::br115200, "COM5", nullptr, AppDataFolder().string() + "/") {}

  // Connects if there is no link yet, so polling with this also waits for the port. The driver
  // takes the code and the data separately; byte 1 of the request, the data length, is left out. A
  // failed connection and a nonzero result both give nullopt.
  std::optional<TBytes> Read(const TBytes& request, int replySize) {
    if (!mLink.connected() && !mLink.Connect()) {
      return std::nullopt;
    }
    TBytes reply(static_cast<std::size_t>(replySize));
    int length = 0;
    const int result = mLink.SendRT_Cmd_Buf_RD(request[0], std::span(request).subspan(2), replySize,
                                               reply, length);
    return result == 0 ? std::optional(reply) : std::nullopt;
  }
  // An immediate command whose reply is the acknowledgement.
  bool Send(const TBytes& request) {
    // Does not connect by itself, so a Read or Status must have succeeded before.
    return mLink.SendRT_Cmd_Buf(request[0], std::span(request).subspan(2)) == 0;
  }
  std::optional<TControllerDataRec> Status() {
    // The record starts behind the first two of the 42 bytes.
    const auto reply = Read(StatusRequest(), 42);
    return reply ? std::optional(TControllerDataRec::unpack(std::span(*reply).subspan(2)))
                 : std::nullopt;
  }
  bool SendBlock(TCmdGenerator& block, std::uint16_t& free) {
    block.GetBufSize();
    return mLink.SendSQBuf(block.Block(), free) == 0;
  }

private:
  machine::TIORS232Driver mLink;
};

// Low byte first: 2000 is 0x07D0 and goes out as D0 07, after the code and the data length 2.
TBytes Word(std::uint8_t code, std::uint16_t value) {
  return {code, 2, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

TLineCommand Line(std::uint8_t flag, std::uint8_t axes, TAxesSteps target, std::uint16_t vII) {
  TLineCommand line;
  line.Flag = flag;
  line.Axes = axes;
  line.Target = target;
  line.vII = vII;
  return line;
}

TEST(EndToEndTest, ProgramRunsFromTheDesktopTransportThroughNelvoSim) {
  TSimBench bench;
  TDesktop desktop;
  // Waits until the simulator is up and leaves the link connected for the sends that follow.
  ASSERT_TRUE(Eventually([&] { return desktop.Status().has_value(); }));

  const auto identity = desktop.Read(DeviceInfoRequest(), 64);
  ASSERT_TRUE(identity);
  const auto info = TDeviceContextInfo::unpack(std::span(*identity).subspan(2));
  EXPECT_EQ(info.FirmwareName, "NELVO CNC");
  EXPECT_EQ(info.SQFifoBufSize, 8192u);

  // With 1000 for each axis, a target of 2500 shows as 2.500 on the screen checked at the end.
  ASSERT_TRUE(desktop.Send(ResolutionRequest({1000, 1000, 1000, 1000})));
  ASSERT_TRUE(desktop.Send(Word(CNC_SETMAXFEED, 2000)));
  ASSERT_TRUE(desktop.Send(AccelerationRequest(100000, -100000)));
  ASSERT_TRUE(desktop.Send({CNC_AUTR, 0}));
  ASSERT_TRUE(desktop.Send(Word(CNC_F00R, 2000)));
  // NelvoSim boots running; only a run from pause starts its feed ramp.
  ASSERT_TRUE(desktop.Send({CNC_PAUR, 0}));
  ASSERT_TRUE(desktop.Send({CNC_RUNR, 0}));

  TCmdGenerator block(CNC_SEQ);
  block.ClearBuf();
  block.Add_Long(CNC_SET_PROGRAM_NO, 10);
  block.Add(CNC_G92_1S);
  AddLine(block, Line(1, kAxisX | kAxisY, {10000, 5000, 0, 0}, 600));
  block.Add_Long(CNC_SET_PROGRAM_NO, 20);
  AddLine(block, Line(1, kAxisZ, {10000, 5000, -2000, 0}, 600));
  block.Add_Long(CNC_SET_PROGRAM_NO, 30);
  // Targets are absolute: only X and Y move here, yet Z repeats the -2000 already reached.
  AddLine(block, Line(0, kAxisX | kAxisY, {2500, -4000, -2000, 0}, 2000));
  block.Add(CNC_M30S);
  std::uint16_t free = 0;
  ASSERT_TRUE(desktop.SendBlock(block, free));
  // Two bytes of the block do not take up buffer space, hence the subtraction.
  EXPECT_EQ(free, 8192 - (block.Index() - 2));

  std::optional<TControllerDataRec> status;
  ASSERT_TRUE(Eventually([&] {
    // Kept outside the lambda, so the checks below use the very record that showed the program
    // end.
    status = desktop.Status();
    return status && (status->JoinedState() & mbCNC_M30_Mask) != 0;
  }));
  EXPECT_EQ(status->M0, (TAxesSteps{2500, -4000, -2000, 0}));
  EXPECT_EQ(status->CurrentProgramNo, 30);
  // The full size is free again, so the queued commands have been used up.
  EXPECT_EQ(status->BufCount, 8192);

  const platform::ProcessResult& result = bench.sim.Stop();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(ScreenRow(result.Output, 6).substr(4, 9), "    2.500");
  EXPECT_EQ(ScreenRow(result.Output, 8).substr(4, 9), "   -4.000");
  EXPECT_EQ(ScreenRow(result.Output, 10).substr(4, 9), "   -2.000");
  EXPECT_EQ(ScreenRow(result.Output, 19).substr(2, 16), "Line No:      30");
}

}  // namespace
}  // namespace nelvo::test
