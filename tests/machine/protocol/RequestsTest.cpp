/*
 * Checks the request builders, from argument to payload bytes, and the reply size that
 * ReplyPayloadSize derives from a request. A payload starts with the command code and the number
 * of bytes that follow it; buildFrame then wraps it for the serial line. Reply sizes matter to the
 * receiving side because parseReplyFrame must be told how many payload bytes to expect. Arguments
 * that do not fit their field have to throw instead of spilling into a neighbouring one.
 */
#include "machine/protocol/Requests.h"

#include <gtest/gtest.h>

#include "Hex.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/LimitSwitchBits.h"
#include "machine/protocol/ReplySize.h"
#include "machine/protocol/SerialFrame.h"
#include "machine/protocol/StateBits.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

using test::Hex;
using test::ToHex;

TEST(RequestsTest, FramesOnTheSerialLine) {
  EXPECT_EQ(ToHex(buildFrame(StatusRequest())), "24 01 04 F8 02 00 00 22");
  EXPECT_EQ(ToHex(buildFrame(Hex("DC 00"))), "24 01 02 DC 00 15");
  // The final 00 is the CRC, not data: the length 05 covers FB 03 00 00 01.
  EXPECT_EQ(ToHex(buildFrame(StateBitRequest(mbCNC_V0_REACHD_Mask, false))),
            "24 01 05 FB 03 00 00 01 00");
}

TEST(RequestsTest, PayloadLayouts) {
  TLpcManualFeed feed;
  feed.vMax = {3000, 3000, 1500, 0};
  feed.a2 = {-30, -30, -30, -30};
  const auto manual = ManualFeedWriteRequest(feed);
  // 2 bytes of code and length, 1 byte telling a write (00) from a read (01), and 32 bytes of
  // values.
  ASSERT_EQ(manual.size(), 35u);
  EXPECT_EQ(ToHex(std::span(manual).first(5)), "C2 21 00 B8 0B");
  // a2 sits at offset 16 of the values, so at 3 + 16 = 19 of the request.
  EXPECT_EQ(ToHex(std::span(manual).subspan(19, 2)), "E2 FF");

  TLimitSwitchParams ls;
  ls.Invert = 0x11;
  ls.CapturedPosition[3] = -1;
  const auto write = LimitSwitchWriteRequest(ls);
  // A 4-byte head and the 28 bytes of the record. The length byte 1E is 30, because it does not
  // count the code and itself.
  ASSERT_EQ(write.size(), 32u);
  EXPECT_EQ(ToHex(std::span(write).first(4)), "B4 1E 01 00");
  EXPECT_EQ(ToHex(std::span(write).subspan(4)), ToHex(ls.pack()));

  TNumDenom gear;
  gear.Numerator = {1, 1, 1, 1};
  const auto gearRequest = GearRequest(gear);
  EXPECT_EQ(gearRequest.size(), 35u);
  EXPECT_EQ(ToHex(std::span(gearRequest).first(4)), "BF 21 02 01");

  TG92SetCmd g92;
  g92.Ofs = {-1, 0, 0, 0};
  EXPECT_EQ(ToHex(G92SetRequest(g92)),
            "AA 12 01 01 FF FF FF FF " + ToHex(std::vector<std::uint8_t>(12)));

  const auto feedRate = FeedRateConfigRequest(100, 200, 50);
  ASSERT_EQ(feedRate.size(), 35u);
  // The three arguments follow as words: 64 00 is 100, C8 00 is 200 and 32 00 is 50. The rest, up
  // to 35 bytes, stays zero.
  EXPECT_EQ(ToHex(std::span(feedRate).first(11)), "B5 21 01 64 00 C8 00 32 00 00 00");
  EXPECT_EQ(ToHex(std::span(feedRate).subspan(11)), ToHex(std::vector<std::uint8_t>(24)));

  struct Case {
    TPayload payload;
    const char* hex;
  };
  TG92FlagCmd flag;
  flag.Value = 1;
  flag.Mask = 0;
  TDigitalOutCmd dout;
  dout.Mask = pfCNC_M10_MASK;
  dout.Operation = TDigitalOutCmd::kSet;
  // In the time-out request the flag shares a word with the time: 3000 is 0x0BB8, and true sets
  // bit 15, which gives 0x8BB8 or B8 8B. State bit requests split the mask into bit number, value
  // and byte number, so mbCNC_INFO_CHANGED becomes bit 6 of byte 1. Code BF serves both resolution
  // and gear, told apart by the 01 or 02 after the length.
  const Case cases[] = {
      {AppTimeoutRequest(3000, true), "DE 04 B8 8B 00 00"},
      {AppTimeoutRequest(0, false), "DE 04 00 00 00 00"},
      {AppTimeoutRequest(32767, false), "DE 04 FF 7F 00 00"},
      {G92FlagRequest(flag), "AA 04 03 01 00 00"},
      {DeviceInfoRequest(), "AC 01 01"},
      {DigitalOutRequest(dout), "AF 05 00 00 10 00 01"},
      {JogValueRequest(3, 500), "B1 03 03 F4 01"},
      {LimitSwitchReadRequest(lsSET_ALL), "B4 02 00 00"},
      {LimitSwitchReadRequest(lsINIT_CAPTURE_STD), "B4 02 00 09"},
      {LimitSwitchByteRequest(lsSET_INVERT_MASK, lsSET_BYTE, 0x11), "B4 04 01 03 02 11"},
      {LimitSwitchByteRequest(lsSET_CAPUTER_TRIG_EDGE, lsCLR_BITS, 1), "B4 04 01 0B 01 01"},
      {AccelerationRequest(100000, -100000), "B6 08 A0 86 01 00 60 79 FE FF"},
      {ResolutionRequest({1000, 2500, 5000, 1}),
       "BF 11 01 E8 03 00 00 C4 09 00 00 88 13 00 00 01 00 00 00"},
      {ManualFeedReadRequest(), "C2 01 01"},
      {SetWRequest(2, -100), "EC 05 02 9C FF FF FF"},
      {SetActiveWorkPieceRequest({1, {1, 0, 0, 0}}),
       "ED 11 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {StatusRequest(), "F8 02 00 00"},
      {SetFlagRequest(7, true, 2), "FB 03 07 01 02"},
      {StateBitRequest(mbCNC_INFO_CHANGED, false), "FB 03 06 00 01"},
      {StateBitRequest(mbCNC_T0X_REACHED_Mask, false), "FB 03 01 00 02"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToHex(c.payload), c.hex);
  }
}

TEST(RequestsTest, ValuesOutsideTheirFieldAreRangeErrors) {
  // 32768 would need bit 15, which carries the flag.
  EXPECT_THROW(AppTimeoutRequest(32768, false), platform::ERangeError);
  EXPECT_THROW(JogValueRequest(4, 1), platform::ERangeError);
  EXPECT_THROW(SetWRequest(4, 0), platform::ERangeError);
  // Bit numbers run from 0 to 7 and byte numbers from 0 to 2, matching the three state bytes.
  EXPECT_THROW(SetFlagRequest(8, true, 0), platform::ERangeError);
  EXPECT_THROW(SetFlagRequest(0, true, 3), platform::ERangeError);
  // A mask must have exactly one bit set to yield one bit number, so both an empty mask and a
  // double one are refused. 0x1000000 is a single bit, but it lies in a fourth byte.
  EXPECT_THROW(StateBitRequest(0, true), platform::ERangeError);
  EXPECT_THROW(StateBitRequest(mbCNC_RUN | mbCNC_AUTOMATIC, true), platform::ERangeError);
  EXPECT_THROW(StateBitRequest(0x1000000, true), platform::ERangeError);
  // Not byte operations: the record write, the capture value and the whole-board ones.
  for (std::uint8_t op :
       {lsSET_ALL, lsSET_CAPTURE_VALUE, lsINIT_CAPTURE_STD, lsCAPTURE_ALL, std::uint8_t{12}}) {
    EXPECT_THROW(LimitSwitchByteRequest(op, lsSET_BITS, 0), platform::ERangeError) << int(op);
  }
  EXPECT_THROW(LimitSwitchByteRequest(lsSET_CAPTURED, 3, 0), platform::ERangeError);
}

TEST(RequestsTest, ReplySizes) {
  TG92SetCmd set;
  struct Case {
    TPayload request;
    std::size_t size;
  };
  // Where a record is returned, the size is the record plus 2 bytes: 40 + 2 for the status, 62 + 2
  // for the device info, 28 + 2 for the limit switches. The latter answer with 30 bytes to writes
  // as well as reads. For code C2 the size depends on the third byte, 3 for a write and 34 for a
  // read.
  const Case cases[] = {
      {StatusRequest(), 42},
      {DeviceInfoRequest(), 64},
      {LimitSwitchReadRequest(lsSET_ALL), 30},
      {LimitSwitchWriteRequest({}), 30},
      {LimitSwitchByteRequest(lsSET_AXIS_LOCK_POS, lsSET_BYTE, 0), 30},
      {Hex("EF 00"), 22},
      {Hex("AB 00"), 22},
      {SetWRequest(0, 1), 6},
      {SetActiveWorkPieceRequest({}), 3},
      {G92SetRequest(set), 3},
      {G92FlagRequest({}), 3},
      {ManualFeedWriteRequest({}), 3},
      {ManualFeedReadRequest(), 34},
      {Hex("E3 00"), 40},
      {Hex("C7 00"), 40},
      {Hex("BB 00"), 7},
      {Hex("BE 00"), 42},
      {Hex("F9 00"), 18},
      {Hex("6F 04 05 02 DC 05"), 4},
      {Hex("00"), 4},
      {Hex("DC 00"), 2},
      {AppTimeoutRequest(0, false), 2},
      {Hex("FF 00"), 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplyPayloadSize(c.request), c.size) << ToHex(c.request);
  }
  EXPECT_THROW(ReplyPayloadSize({}), platform::ERangeError);
  // Without its third byte a C2 request could be the read or the write, so no size can be given.
  EXPECT_THROW(ReplyPayloadSize(Hex("C2 01")), platform::ERangeError);
}

}  // namespace
}  // namespace nelvo::machine::protocol
