/*
 * Checks the fixed byte layouts of the records exchanged with the board. Hand-written hex fixes
 * the offsets and signs of single fields, while the typed tests at the end run the same two checks
 * on each record type: pack followed by unpack returns an equal record, and unpack accepts a
 * payload of exactly kSize bytes and no other. Sample<T>() supplies the filled record for those.
 * Both kinds are needed, since a round trip alone would not notice two fields swapped in pack and
 * unpack alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Hex.h"
#include "machine/protocol/ControllerDataRec.h"
#include "machine/protocol/DeviceContextInfo.h"
#include "machine/protocol/DigitalOutCmd.h"
#include "machine/protocol/G92Records.h"
#include "machine/protocol/LimitSwitchParams.h"
#include "machine/protocol/LpcManualFeed.h"
#include "machine/protocol/NumDenom.h"
#include "machine/protocol/StateBits.h"
#include "machine/protocol/WorkPieceRecords.h"
#include "platform/Exceptions.h"

namespace nelvo::machine::protocol {
namespace {

using test::Hex;
using test::ToHex;

// A status as the board sends it: run, interrupts on, V0 reached, program
// end; tool 7; x at -2 steps; DInPort 01 00 02 00; 8192 bytes free.
const char* const kStatus =
    "21 01 04 07  FE FF FF FF 10 00 00 00 00 01 00 00 FF FF FF 7F "
    "58 02 E8 03  2A 00 00 00  64 00 32 00  30 02  01 00 02 00  00 20";

TEST(RecordsTest, StatusFieldsAtTheirOffsets) {
  const auto rec = TControllerDataRec::unpack(Hex(kStatus));
  // The first three bytes, 21 01 04, join with the lowest first.
  EXPECT_EQ(rec.JoinedState(), 0x040121u);
  EXPECT_EQ(rec.JoinedState(),
            mbCNC_CTRL_INT_ENABLED | mbCNC_RUN | mbCNC_V0_REACHD_Mask | mbCNC_M30_Mask);
  EXPECT_EQ(rec.CurrentTool, 7);
  EXPECT_EQ(rec.M0, (std::array<std::int32_t, 4>{-2, 16, 256, 0x7FFFFFFF}));
  EXPECT_EQ(rec.Feed, 600);
  EXPECT_EQ(rec.SpindleSpeed, 1000);
  EXPECT_EQ(rec.CurrentProgramNo, 42);
  EXPECT_EQ(rec.FeedFactor, 100);
  EXPECT_EQ(rec.SpeedFactor, 50);
  EXPECT_EQ(rec.DOutPort, pfCNC_M08_MASK | pfCNC_M03_MASK | pfCNC_M10_MASK);
  // The high word comes first: 01 00 02 00 gives 0x00010002, where a plain little-endian read of
  // four bytes would give 0x00020001.
  EXPECT_EQ(rec.DigitalInputs(), 0x00010002u);
  EXPECT_EQ(rec.BufCount, 8192);
  EXPECT_EQ(ToHex(rec.pack()), ToHex(Hex(kStatus)));
}

TEST(RecordsTest, FastStatus) {
  // Three state bytes as in the full status, then the free bytes as a word: 00 20 is 0x2000, or
  // 8192.
  const auto rec = TFastControllerDataRec::unpack(Hex("08 00 01 00 20"));
  EXPECT_EQ(rec.JoinedState(), mbCNC_AUTOMATIC | mbCNC_R0_REACHED_Mask);
  EXPECT_EQ(rec.BufCount, 8192);
}

TEST(RecordsTest, DeviceInfoTextsNeedNoTerminatingZero) {
  std::vector<std::uint8_t> bytes =
      Hex("02 00 00 00  01 00 56 03  04  00 0E 27 07");  // versions 2.0 and 1.854, 4 axes, 120 MHz
  const std::string cpu = "LPC2148-ARM7";                // 12 bytes, fills its field
  bytes.insert(bytes.end(), cpu.begin(), cpu.end());
  for (std::uint8_t b : Hex("00 20 00 00")) {  // 8192
    bytes.push_back(b);
  }
  const std::string stamp = "2024-01-02 03:04:05 UT";  // 22 bytes
  bytes.insert(bytes.end(), stamp.begin(), stamp.end());
  for (std::uint8_t b : Hex("4E 45 4C 56 4F 00 FF FF FF FF FF")) {  // "NELVO", then junk
    bytes.push_back(b);
  }
  // 13 bytes of numbers, then 12 + 4 + 22 + 11, make 62. The check catches a slip in the fixture
  // before unpack would refuse it.
  ASSERT_EQ(bytes.size(), TDeviceContextInfo::kSize);

  const auto info = TDeviceContextInfo::unpack(bytes);
  EXPECT_EQ(info.HardwareVersion, (std::array<std::uint16_t, 2>{2, 0}));
  // Each version is two words: 01 00 is 1, and 56 03 is 0x0356 = 854.
  EXPECT_EQ(info.FirmwareVersion, (std::array<std::uint16_t, 2>{1, 854}));
  EXPECT_EQ(info.AxesCount, 4);
  EXPECT_EQ(info.CpuClockRate, 120000000u);
  // No zero byte follows this text within its field, so the field width has to end it; reading on
  // would pull in the buffer size behind it.
  EXPECT_EQ(info.CPUName, cpu);
  EXPECT_EQ(info.SQFifoBufSize, 8192u);
  EXPECT_EQ(info.CompilationDateTime, stamp);
  // Here the first zero ends the text, and the FF bytes after it are dropped.
  EXPECT_EQ(info.FirmwareName, "NELVO");
}

TEST(RecordsTest, TextLongerThanItsFieldIsARangeError) {
  TDeviceContextInfo info;
  info.FirmwareName = "NELVO CNC V2";  // 12 bytes in a field of 11
  EXPECT_THROW(info.pack(), platform::ERangeError);
}

TEST(RecordsTest, OtherRecordsAtTheirOffsets) {
  // Twelve single bytes come before the four positions. Invert lands at offset 1, CaptureTrigEdge
  // at offset 9 and the positions start at 12.
  TLimitSwitchParams ls;
  ls.Invert = 0x11;
  ls.CaptureTrigEdge = 0x80;
  ls.CapturedPosition = {1, -1, 0, 0x12345678};
  EXPECT_EQ(ToHex(ls.pack()),
            "00 11 00 00 00 00 00 00 00 80 00 00 "
            "01 00 00 00 FF FF FF FF 00 00 00 00 78 56 34 12");

  TWorkPiece wp;
  wp.ActWorkPieceNumber = 3;
  wp.W0 = {-1, 2, 3, 4};
  EXPECT_EQ(ToHex(wp.pack()), "03 00 00 00 FF FF FF FF 02 00 00 00 03 00 00 00 04 00 00 00");

  // The workpiece number takes one byte here but four in TWorkPiece, so the longs start at offset
  // 1 and are not aligned.
  TG54Cmd g54;
  g54.ActWorkpieceNo = 2;
  g54.iW0 = {1, 2, 3, -4};
  EXPECT_EQ(ToHex(g54.pack()), "02 01 00 00 00 02 00 00 00 03 00 00 00 FC FF FF FF");

  // The leading 01 01 comes from the record's defaults, as the test sets the offsets alone. The 02
  // of TNumDenom and the 03 of TG92FlagCmd below arise the same way.
  TG92SetCmd set;
  set.Ofs = {100, 0, 0, -100};
  EXPECT_EQ(ToHex(set.pack()), "01 01 64 00 00 00 00 00 00 00 00 00 00 00 9C FF FF FF");

  TNumDenom gear;
  gear.Numerator = {1, 1, 1, 1};
  gear.Denominator = {1000, 1000, 1000, 1000};
  EXPECT_EQ(ToHex(gear.pack()),
            "02 01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 "
            "E8 03 00 00 E8 03 00 00 E8 03 00 00 E8 03 00 00");

  TDigitalOutCmd dout;
  dout.Mask = pfCNC_M10_MASK;
  dout.Operation = TDigitalOutCmd::kSet;
  EXPECT_EQ(ToHex(dout.pack()), "00 00 10 00 01");

  TG92FlagCmd flag;
  flag.Value = 1;
  flag.Mask = 1;
  EXPECT_EQ(ToHex(flag.pack()), "03 01 01 00");

  // The EE bytes stand in the three places between the flags and the first offset; unpack has to
  // skip them, so the longs start at offset 4.
  const auto g92 =
      TG92OfsInfo::unpack(Hex("01 EE EE EE 0A 00 00 00 00 00 00 00 00 00 00 00 "
                              "F6 FF FF FF"));
  EXPECT_EQ(g92.Flags, kG92FlagCancelled);
  EXPECT_EQ(g92.Ofs, (std::array<std::int32_t, 4>{10, 0, 0, -10}));
}

TEST(RecordsTest, ManualFeedValuesAreSigned16Bit) {
  TLpcManualFeed feed;
  feed.a2 = {TLpcManualFeed::Value(-30), TLpcManualFeed::Value(-32768),
             TLpcManualFeed::Value(32767), TLpcManualFeed::Value(2.5)};
  const auto sent = feed.packSent();
  // Two groups of four 16-bit values precede a2, which puts it at offset 16. -30 goes out as E2
  // FF, and 2.5 has become 2.
  EXPECT_EQ(ToHex(std::span(sent).subspan(16, 8)), "E2 FF 00 80 FF 7F 02 00");
  EXPECT_EQ(TLpcManualFeed::unpackSent(sent).a2, feed.a2);
  // 32767.6 is refused although cutting off its fraction would give a valid 32767. NaN compares
  // false with everything, so a check written as "below the minimum or above the maximum" would
  // let it through.
  for (double bad : {40000.0, -32769.0, 32767.6, std::nan("")}) {
    EXPECT_THROW(TLpcManualFeed::Value(bad), platform::ERangeError) << bad;
  }
}

// Every field set to a distinct value, so a field packed at the wrong place
// or left out cannot survive the round trip.
template <typename T>
T Sample();

template <>
TControllerDataRec Sample() {
  // 0x10000F has bits in both of its 16-bit halves, so swapping them in one direction only would
  // show.
  return {1, 2, 3, 4, {-5, 6, -7, 8}, 9, 10, -11, 12, 13, 14, 0x10000F, 16};
}
template <>
TFastControllerDataRec Sample() {
  // 0xFFFE has its top bit set and would come back negative if the word were read as signed.
  return {1, 2, 3, 0xFFFE};
}
template <>
TDeviceContextInfo Sample() {
  // The last text has 11 characters and fills its field, while the others are shorter and rely on
  // the padding being removed again.
  return {{1, 2}, {3, 4}, 5, 6, "WIN", 8192, "2024-05-06 07:08:09", "FirmwareXYZ"};
}
template <>
TWorkPiece Sample() {
  return {7, {-1, 2, -3, 4}};
}
template <>
TG54Cmd Sample() {
  return {8, {5, -6, 7, -8}};
}
template <>
TG92OfsInfo Sample() {
  return {1, {9, -10, 11, -12}};
}
template <>
TG92SetCmd Sample() {
  return {1, 1, {-13, 14, -15, 16}};
}
template <>
TG92FlagCmd Sample() {
  return {3, 4, 5, 6};
}
template <>
TLimitSwitchParams Sample() {
  return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, {-13, 14, -15, 16}};
}
template <>
TNumDenom Sample() {
  return {2, {1, 2, 3, 4}, {-5, 6, -7, 8}};
}
template <>
TDigitalOutCmd Sample() {
  return {0x1234, 0x5678, 1};
}
template <>
TLpcManualFeed Sample() {
  return {{1, 2, 3, 4}, {5, 6, 7, 8}, {-9, -10, -11, -12}, {13, 14, 15, 16}, {17, 18, 19, 20}};
}

// The fixture holds no state; it exists so that the typed tests can be instantiated for each type
// in Records. A type added to that list needs a Sample specialisation, kSize, pack, unpack and an
// equality operator.
template <typename T>
class RecordRoundTripTest : public ::testing::Test {};

using Records = ::testing::Types<TControllerDataRec, TFastControllerDataRec, TDeviceContextInfo,
                                 TWorkPiece, TG54Cmd, TG92OfsInfo, TG92SetCmd, TG92FlagCmd,
                                 TLimitSwitchParams, TNumDenom, TDigitalOutCmd, TLpcManualFeed>;
TYPED_TEST_SUITE(RecordRoundTripTest, Records);

TYPED_TEST(RecordRoundTripTest, PackThenUnpackGivesTheRecordBack) {
  const TypeParam rec = Sample<TypeParam>();
  const auto bytes = rec.pack();
  EXPECT_EQ(bytes.size(), TypeParam::kSize);
  EXPECT_EQ(TypeParam::unpack(bytes), rec);
}

TYPED_TEST(RecordRoundTripTest, OnlyThePayloadOfItsExactSizeIsTaken) {
  const auto bytes = Sample<TypeParam>().pack();
  // One byte too few, one too many and none at all must each be refused, so a reply of another
  // length cannot be taken for this record.
  std::vector<std::uint8_t> shorter(bytes.begin(), bytes.end() - 1);
  std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
  longer.push_back(0);
  EXPECT_THROW(TypeParam::unpack(shorter), platform::ERangeError);
  EXPECT_THROW(TypeParam::unpack(longer), platform::ERangeError);
  EXPECT_THROW(TypeParam::unpack({}), platform::ERangeError);
}

}  // namespace
}  // namespace nelvo::machine::protocol
