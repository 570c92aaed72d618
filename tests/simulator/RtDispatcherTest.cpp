/*
 * Sends single real-time commands to a simulated board and checks both the reply payload and what
 * the command changed in the board state. A reply starts with the command's own code and a length
 * byte, so the tests skip two bytes before they unpack a record. Numbers travel low byte first.
 * Within a test the commands share one board and build on each other, so the order of the lines
 * and of the table rows matters. The last test walks through the upper half of the code range and
 * compares reply sizes with those the host expects.
 */
#include "simulator/RtDispatcher.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/DeviceContextInfo.h"
#include "machine/protocol/G92Records.h"
#include "machine/protocol/LpcManualFeed.h"
#include "machine/protocol/ReplySize.h"
#include "machine/protocol/Requests.h"
#include "machine/protocol/StateBits.h"
#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

using namespace machine::protocol;

TEST(RtDispatcherTest, DeviceInformationOnlyForTheReadRequest) {
  TSimHarness h;
  const TBytes reply = h.Cmd(DeviceInfoRequest());
  // The 64 bytes are code and length plus a record of 62, which is the 3E in the second byte.
  ASSERT_EQ(reply.size(), 64u);
  EXPECT_EQ(ToHex(std::span(reply).first(2)), "AC 3E");
  const auto info = TDeviceContextInfo::unpack(std::span(reply).subspan(2));
  EXPECT_EQ(info.HardwareVersion, (std::array<std::uint16_t, 2>{2, 0}));
  EXPECT_EQ(info.FirmwareVersion, (std::array<std::uint16_t, 2>{1, 854}));
  EXPECT_EQ(info.AxesCount, 4);
  EXPECT_EQ(info.CpuClockRate, 120000000u);
  EXPECT_EQ(info.CPUName, "WIN");
  EXPECT_EQ(info.SQFifoBufSize, 8192u);
  EXPECT_EQ(info.CompilationDateTime, kStamp);
  EXPECT_EQ(info.FirmwareName, "NELVO CNC");

  // The same code with other data gets the bare acknowledgement and no record.
  EXPECT_EQ(ToHex(h.Cmd("AC 01 00")), "AC 00");
  EXPECT_EQ(ToHex(h.Cmd("99 00")), "99 00");
  EXPECT_EQ(ToHex(h.Cmd("B8 00")), "B8 00");  // the wheel lock is only acknowledged
}

TEST(RtDispatcherTest, TextRepliesAreZeroPaddedAndNeverHoldTheHostsFailureWord) {
  TSimHarness h;
  for (const char* request : {"E3 00", "C7 00"}) {
    const TBytes reply = h.Cmd(request);
    ASSERT_EQ(reply.size(), 40u) << request;
    // The string is built from the whole reply, zeros included, so the search also covers what
    // lies behind the end of the text.
    const std::string text(reply.begin() + 2, reply.end());
    EXPECT_EQ(text.find("TRAP"), std::string::npos);
  }
  const auto text = [](const TBytes& reply) {
    const std::string all(reply.begin() + 2, reply.end());
    // Cuts at the first zero; if there were none, find would give npos and the whole text would be
    // compared.
    return all.substr(0, all.find('\0'));
  };
  EXPECT_EQ(text(h.Cmd("E3 00")).substr(0, 16), "NELVO CNC V2.1, ");
  EXPECT_EQ(text(h.Cmd("C7 00")), std::string(kStamp) + ", Nelvo simulator");
}

TEST(RtDispatcherTest, ShortCommandReadsZerosNotAnEarlierFramesBytes) {
  TSimHarness h;
  h.Cmd(Payload(CNC_SETM0, Longs({1, 2, 3, 4})));
  EXPECT_EQ(h.state().M0, (TAxes{1, 2, 3, 4}));
  // Only four of the sixteen data bytes are sent. The missing axes must read as 0 and not as the
  // 2, 3 and 4 of the command before.
  h.Cmd(Payload(CNC_SETM0, Longs({7})));
  EXPECT_EQ(h.state().M0, (TAxes{7, 0, 0, 0}));
}

TEST(RtDispatcherTest, ValuesTheBoardDividesByAreRefusedWhenUnusable) {
  TSimHarness h;
  h.Cmd(ResolutionRequest({1000, 2000, 3000, 4000}));
  // A 0 is refused for its own axis only: 500 is taken, and the other three keep their earlier
  // resolution.
  h.Cmd(ResolutionRequest({0, 0, 500, 0}));
  EXPECT_EQ(h.state().Resolution, (TAxes{1000, 2000, 500, 4000}));

  TNumDenom gear;
  gear.Numerator = {0, 3, 0, 5};
  gear.Denominator = {10, 20, 30, 40};
  h.Cmd(GearRequest(gear));
  // A numerator of 0 becomes 1 here, while the denominators are taken as sent.
  EXPECT_EQ(h.state().GearNumerator, (TAxes{1, 3, 1, 5}));
  EXPECT_EQ(h.state().GearDenominator, (TAxes{10, 20, 30, 40}));

  h.Cmd(Payload(CNC_SETMAXFEED, {0xD0, 0x07}));
  h.Cmd(Payload(CNC_SETMAXFEED, {0, 0}));
  EXPECT_EQ(h.state().MaxFeed, 2000);

  // The first value must be positive and the second negative, and the pair is taken or refused as
  // a whole: in {5000, 0} the good 5000 is not used either. The host gets the same acknowledgement
  // in both cases, so only the state shows a refusal.
  for (const auto& [a1, a2] : {std::pair{0, 0}, {5000, 5000}, {-5000, -5000}, {5000, 0}}) {
    EXPECT_EQ(ToHex(h.Cmd(AccelerationRequest(a1, a2))), "B6 00");
    EXPECT_EQ(h.state().a1, 100000);
    EXPECT_EQ(h.state().a2, -100000);
  }
  // A valid pair after the refused ones shows that the command does change the values.
  h.Cmd(AccelerationRequest(5000, -6000));
  EXPECT_EQ(h.state().a1, 5000);
  EXPECT_EQ(h.state().a2, -6000);
}

TEST(RtDispatcherTest, FeedRateConfigurationFromTheHostsLayout) {
  TSimHarness h;
  h.Cmd(Payload(CNC_SETMAXFEED, {0xD0, 0x07}));
  // After the leading 1 come the step up and the step down as words, 0x64 = 100 each, then the
  // interval 0x32 = 50 and the full scale. That is 0 here, and the ramp then takes the maximum
  // feed of 2000 set above.
  TBytes data = Hex("01 64 00 64 00 32 00 00 00");
  data.resize(33, 0);
  EXPECT_EQ(ToHex(h.Cmd(Payload(CNC_SET_FEEDRATE_CONFIGR, data))), "B5 00");
  const auto& ramp = h.board().FeedRamp.Settings();
  EXPECT_EQ(ramp.StepUp, 100);
  EXPECT_EQ(ramp.StepDown, 100);
  EXPECT_EQ(ramp.IntervalMs, 50u);
  EXPECT_EQ(ramp.FullScale, 2000u);
  // A full scale given stands; a step of 0 would never end a pause.
  data = Hex("01 00 00 00 00 19 00 00 00 10 27 00 00");
  h.Cmd(Payload(CNC_SET_FEEDRATE_CONFIGR, data));
  EXPECT_EQ(ramp.StepUp, 100);
  EXPECT_EQ(ramp.StepDown, 100);
  EXPECT_EQ(ramp.IntervalMs, 25u);
  EXPECT_EQ(ramp.FullScale, 10000u);
}

TEST(RtDispatcherTest, ManualFeedWriteIsAcceptedAndReadsBack) {
  TSimHarness h;
  TLpcManualFeed feed;
  feed.vMax = {1000, 2000, 3000, 4000};
  feed.a1 = {10, 20, 30, 40};
  feed.a2 = {-10, -20, -30, -40};
  feed.vMin = {1, 2, 3, 4};
  const TBytes request = ManualFeedWriteRequest(feed);
  // One leading byte and four tables of four 16-bit values make 1 + 32 = 33 data bytes; the read
  // reply has the 32 behind code and length, 34 in all.
  ASSERT_EQ(request[1], 33);
  EXPECT_EQ(ToHex(h.Cmd(request)), "C2 01 01");
  const TBytes read = h.Cmd(ManualFeedReadRequest());
  ASSERT_EQ(read.size(), 34u);
  // The feed that was sent goes through the same packing and unpacking, so only what the sent
  // layout holds is compared.
  EXPECT_EQ(TLpcManualFeed::unpackSent(std::span(read).subspan(2)),
            TLpcManualFeed::unpackSent(feed.packSent()));
}

TEST(RtDispatcherTest, G92OffsetsAndFlagOperations) {
  TSimHarness h;
  TG92SetCmd set;
  set.Ofs = {10, 20, 30, 40};
  EXPECT_EQ(ToHex(h.Cmd(G92SetRequest(set))), "AA 01 00");
  // The mask 0x0A has bits 1 and 3 set, and one long follows for each set bit, in axis order. So
  // -5 goes to y and -7 to the last axis, while the other two keep 10 and 30.
  TBytes axes{2, 0x0A};
  PutLong(axes, -5);
  PutLong(axes, -7);
  h.Cmd(Payload(CNC_SET_G92OFSR, axes));
  EXPECT_EQ(h.state().G92.Ofs, (TAxes{10, -5, 30, -7}));

  struct TCase {
    std::uint8_t before, value, mask, operation, after;
  };
  const TCase cases[] = {
      {0x00, 0x00, 0x05, 0, 0x05},  // set the mask bits
      {0xFF, 0xFF, 0x05, 1, 0xFA},  // clear them
      {0xF0, 0x3C, 0x0F, 2, 0xFC},  // copy them from the value
      {0x33, 0xFF, 0xFF, 7, 0x33},  // unknown operation
  };
  // Copying takes the masked bits from the value and the others from before: 0xF0 with the low
  // half of 0x3C gives 0xFC. The reply brings back the flags as they are afterwards.
  for (const TCase& c : cases) {
    h.state().G92.Flags = c.before;
    TG92FlagCmd flags;
    flags.Value = c.value;
    flags.Mask = c.mask;
    flags.BitOperation = c.operation;
    const TBytes reply = h.Cmd(G92FlagRequest(flags));
    EXPECT_EQ(reply, (TBytes{CNC_SET_G92OFSR, 1, c.after})) << int{c.operation};
  }
  const TBytes read = h.Cmd("AB 00");
  ASSERT_EQ(read.size(), 22u);
  // The flag operations must have left the offsets alone.
  EXPECT_EQ(TG92OfsInfo::unpack(std::span(read).subspan(2)).Ofs, (TAxes{10, -5, 30, -7}));
}

TEST(RtDispatcherTest, WorkZeroAxisTakesTheAxisModuloFourAndZCountsDown) {
  TSimHarness h;
  h.Cmd(Payload(CNC_SETM0, Longs({100, 200, 300, 400})));
  // Axis 6 counts as 6 modulo 4 = 2, which is z, where the 50 is taken off: 300 - 50 = 250, or FA
  // in the reply. On x it is added: 100 + 50 = 150.
  TBytes z{6};
  PutLong(z, 50);
  EXPECT_EQ(ToHex(h.Cmd(Payload(CNC_SETW, z))), "EC 04 FA 00 00 00");
  TBytes x{0};
  PutLong(x, 50);
  h.Cmd(Payload(CNC_SETW, x));
  EXPECT_EQ(h.state().WorkPiece.W0, (TAxes{150, 0, 250, 0}));

  TBytes g54{3};
  const TBytes point = Longs({1, 2, 3, 4});
  g54.insert(g54.end(), point.begin(), point.end());
  EXPECT_EQ(ToHex(h.Cmd(Payload(CNC_SETACTW, g54))), "ED 01 03");
  const TBytes read = h.Cmd("EF 00");
  ASSERT_EQ(read.size(), 22u);
  const auto wp = TWorkPiece::unpack(std::span(read).subspan(2));
  EXPECT_EQ(wp.ActWorkPieceNumber, 3);
  EXPECT_EQ(wp.W0, (TAxes{1, 2, 3, 4}));
  EXPECT_TRUE(h.state().Has(mbCNC_INFO_CHANGED));
}

TEST(RtDispatcherTest, SetFlagChangesOnlyTheNamedEventOrRequestByte) {
  TSimHarness h;
  // The state before is kept and the whole joined word is compared after each command, so a stray
  // change to another bit would show too.
  const std::uint32_t before = h.state().Joined();
  // The third byte selects the event or the request byte as 1 or 2; with 0 it names neither, and
  // nothing may change.
  h.Cmd(Payload(RS_SET_FLAGSR, {1, 1, 0}));
  EXPECT_EQ(h.state().Joined(), before);
  h.Cmd(SetFlagRequest(0, true, 1));
  h.Cmd(SetFlagRequest(2, true, 2));
  EXPECT_TRUE(h.state().Has(mbCNC_V0_REACHD_Mask | mbCNC_M30_Mask));
  EXPECT_EQ(h.state().Joined(), before | mbCNC_V0_REACHD_Mask | mbCNC_M30_Mask);
  // Bit number 34 counts as 2, so this clears the request set two commands earlier.
  h.Cmd(Payload(RS_SET_FLAGSR, {32 + 2, 0, 2}));  // bit numbers count modulo 32
  EXPECT_EQ(h.state().Joined(), before | mbCNC_V0_REACHD_Mask);
  h.Cmd(Payload(RS_SET_FLAGSR, {12, 1, 2}));  // beyond the byte: nothing
  EXPECT_EQ(h.state().Joined(), before | mbCNC_V0_REACHD_Mask);
}

TEST(RtDispatcherTest, ModeAndOutputCommands) {
  TSimHarness h;
  struct TCase {
    const char* request;
    std::uint32_t set;
    std::uint32_t cleared;
  };
  const TCase cases[] = {
      {"E1 00", mbCNC_SIMULATION, 0},
      {"E2 00", 0, mbCNC_SIMULATION},
      {"E4 00", 0, mbCNC_FEEDBACK},
      {"E5 00", mbCNC_FEEDBACK, 0},
      {"B0 01 01", mbCNC_JOG, 0},
      {"B0 01 00", 0, mbCNC_JOG},
      {"D9 00", 0, mbCNC_RUN},
      {"DC 00", mbCNC_RUN, mbCNC_WHEEL_LOCKED},
      {"AE 00", 0, mbCNC_TOOLCHUCK_LOCKED},
      {"AD 00", mbCNC_TOOLCHUCK_LOCKED, 0},
      {"DB 00", mbCNC_AUTOMATIC, 0},
      {"DD 01 01", mbCNC_JOG | mbCNC_ABBORT_INTERPOLATION, mbCNC_AUTOMATIC},
  };
  // The rows run in order on one board: the run bit is cleared before DC sets it, and manual mode
  // at the end has to take back the automatic mode of the row before. Locking the clamp after its
  // release also leaves the output port at 0 for the second table.
  for (const TCase& c : cases) {
    EXPECT_EQ(h.Cmd(c.request).size(), 2u) << c.request;
    EXPECT_EQ(h.state().Joined() & c.set, c.set) << c.request;
    EXPECT_EQ(h.state().Joined() & c.cleared, 0u) << c.request;
  }
  struct TOutput {
    TBytes request;
    std::uint16_t port;
  };
  const TOutput outputs[] = {
      {Hex("D1 00"), 0x0200},
      {Hex("D2 00"), 0x0100},
      {Hex("D3 00"), 0x0000},
      {Hex("D4 00"), 0x0020},
      {Hex("F6 00"), 0x0030},
      {Hex("D5 00"), 0x0010},
      {Hex("F7 00"), 0x0000},
      {Hex("AE 00"), 0x0800},
      {Hex("AD 00"), 0x0000},
      {DigitalOutRequest({0, 0x0041, 1}), 0x0041},
      {DigitalOutRequest({0, 0x0001, 0}), 0x0040},
  };
  // The whole port is compared, so each row includes what earlier rows left on. Coolant gives
  // 0x0020, vacuum on top of it 0x0030, and with the coolant off 0x0010 remains; the last row
  // clears bit 0 of 0x0041 and leaves 0x0040.
  for (const TOutput& o : outputs) {
    h.Cmd(o.request);
    EXPECT_EQ(h.state().DOutPort, o.port) << ToHex(o.request);
  }
}

TEST(RtDispatcherTest, FeedCommandDependsOnTheMode) {
  TSimHarness h;
  h.Cmd(Payload(CNC_SETMAXFEED, {0xD0, 0x07}));  // 2000
  // In manual mode the value becomes the feed itself, and factor and override go to the full scale
  // of 2000.
  h.Cmd(Payload(CNC_F00R, {0xF4, 0x01}));        // 500 in manual mode
  EXPECT_EQ(h.state().FeedFactor, 2000);
  EXPECT_EQ(h.state().EffectiveOverride, 2000);
  EXPECT_EQ(h.state().Feed, 500);
  h.Cmd("DB 00");
  // In automatic mode the value is the new factor and the feed of 500 stays. The override is at 0
  // and left for the ramp to bring up.
  h.Cmd(Payload(CNC_F00R, {0xE8, 0x03}));  // 1000 in automatic mode
  EXPECT_EQ(h.state().FeedFactor, 1000);
  EXPECT_EQ(h.state().Feed, 500);
  EXPECT_EQ(h.state().EffectiveOverride, 0);
}

TEST(RtDispatcherTest, ProgramStopResetsTheProgramState) {
  TSimHarness h;
  h.Cmd("DB 00");
  h.Cmd("D1 00");
  h.Cmd("D4 00");
  h.Cmd(Payload(CNC_S00R, {0x10, 0x00}));
  TG92SetCmd set;
  set.Ofs = {5, 6, 7, 8};
  h.Cmd(G92SetRequest(set));
  h.Cmd(Payload(CNC_SETM0, Longs({100, 100, 100, 100})));
  // The same offsets are sent a second time after M0 was set to 100. The end result shows that
  // this does not shift M0 again.
  h.Cmd(G92SetRequest(set));
  h.Block(Hex("05 02 10 00"));
  EXPECT_EQ(ToHex(h.Cmd("D6 00")), "D6 00");
  const TBoardState& s = h.state();
  EXPECT_FALSE(s.Has(mbCNC_AUTOMATIC | mbCNC_PROCESSING_RUNNING));
  EXPECT_TRUE(s.Has(mbCNC_RUN));
  EXPECT_TRUE(s.Has(mbCNC_EMERGENCY_PRESSED));
  EXPECT_TRUE(s.Has(mbCNC_ABBORT_INTERPOLATION));
  EXPECT_EQ(s.DOutPort, 0);
  EXPECT_EQ(s.SpeedFactor, 0);
  // The stop takes the offsets off the position, 100 - 5 = 95 down to 100 - 8 = 92, and then
  // clears them.
  EXPECT_EQ(s.M0, (TAxes{95, 94, 93, 92}));
  EXPECT_EQ(s.G92.Ofs, (TAxes{}));
  // All 8192 bytes of the ring are free, so no part of the block is left over for the next
  // program.
  EXPECT_EQ(h.board().Ring.FreeBytes(), 8192);
}

TEST(RtDispatcherTest, EveryCommandAnswersWithItsOwnCodeAndTheHostsReplySize) {
  TSimHarness h;
  for (int code = 0x80; code <= 0xFF; ++code) {
    // The two boot commands are left out of the walk; all other codes from 0x80 to 0xFF must be
    // answered.
    if (code == CNC_COLDBOOTR || code == CNC_WARMBOOTR) {
      continue;
    }
    const TBytes request = code == CNC_SET_MANUAL_FEED_CONFIG
                               ? Hex("C2 01 01")
                               : Payload(static_cast<std::uint8_t>(code));
    const TBytes reply = h.Cmd(request);
    // Has to be an ASSERT, because the next line reads the first byte of the reply.
    ASSERT_FALSE(reply.empty()) << code;
    EXPECT_EQ(reply[0], code);
    // For these two codes only the first byte of the reply is compared, not its size.
    if (code != CNC_GET_DEVICE_INFO && code != CNC_SET_G92OFSR) {
      EXPECT_EQ(reply.size(), ReplyPayloadSize(request)) << code;
    }
  }
}

}  // namespace
}  // namespace nelvo::sim::test
