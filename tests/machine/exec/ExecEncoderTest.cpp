/*
 * Pins down, byte for byte, what encodeExecCmd appends for a record, which outcome it reports and
 * what encodedLength gives for the same record. The case tables hold factories instead of records,
 * so a test builds a record just before it encodes it into a block of its own. An appended record
 * is a code byte, a byte with the payload's size and the payload with its low bytes first; the
 * block's own first two bytes are left out of the comparison. The refusal tests run both functions
 * and compare the block before and after.
 */
#include "machine/exec/ExecEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "machine/exec/ExecIO.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/protocol/CommandCodes.h"
#include "platform/Exceptions.h"
#include "tests/machine/protocol/Hex.h"

namespace nelvo::machine {
namespace {

using core::TCVector;
using protocol::TCmdGenerator;
using protocol::test::Hex;
using protocol::test::ToHex;
using Make = std::function<std::unique_ptr<TExecCmdBase>()>;

constexpr TEncodeOutcome kAppended = TEncodeOutcome::Appended;
constexpr TEncodeOutcome kNothing = TEncodeOutcome::Nothing;

// Gives the four axes the same resolution. At 0.5 the target {1, 2, 3, 4} becomes 2, 4, 6 and 8
// steps, so a wrong axis order would show in the bytes.
TCVector Res(double mmPerStep) {
  return TCVector(mmPerStep);
}

// Returns a factory that holds copies of the points and speeds, so it stays valid after the
// caller's temporaries are gone. The owner is null and the code is 102 in every move built here;
// the class given as Move is what tells G00 from G01.
template <typename Move>
Make Line(TCVector from, TCVector to, double vI, double vII, double vIII) {
  return [=] { return std::make_unique<Move>(nullptr, 102, from, to, vI, vII, vIII); };
}

// The argument types are deduced and captured by value, then handed on as they are. That is why
// cases write std::uint8_t{2} or 0x80000000u where a plain int would be another type than the
// constructor takes.
template <typename Record, typename... Args>
Make Rec(Args... args) {
  return [=] { return std::make_unique<Record>(nullptr, args...); };
}

// Result of one encoding, with the bytes as hex text so that a failed comparison can be read next
// to the table.
struct Encoded {
  TEncodeOutcome outcome;
  std::string hex;
};

// Encodes into a new block, so what follows its two leading bytes comes from this record alone. A
// record that appends nothing gives an empty string.
Encoded Encode(const TExecCmdBase& record, const TCVector& resolution) {
  TCmdGenerator block(protocol::CNC_SEQ);
  const auto outcome = encodeExecCmd(block, record, resolution);
  return {outcome, ToHex(block.Block().subspan(2))};
}

// Runs one table over both functions, so a change to a record's layout has to be made in the
// encoder and in the length calculation together.
TEST(ExecEncoderTest, EveryRecordKindAndItsLength) {
  // One row: how to build the record, the resolution to encode it at, and the outcome and bytes
  // expected.
  struct Case {
    const char* name;
    Make make;
    // Positions are divided by this and rounded, with halves going to the even number: 1.25 at 0.5
    // is 2.5 steps and gives 2, 1.75 at 0.5 is 3.5 and gives 4. Speeds are not divided but round
    // the same way, so 600.5 gives 600 and 1.5 gives 2.
    TCVector resolution;
    TEncodeOutcome outcome;
    // Empty where nothing may be appended. It then also demands a length of 0, for the unknown G
    // code as well as for the records that are skipped.
    const char* hex;
  };
  const TCVector origin(0, 0, 0, 0);
  // The last coordinate is negative to cover two's complement in the W0 and G92 rows: -4 at 0.001
  // is -4000 steps, written as 60 F0 FF FF.
  const TCVector point(1, 2, 3, -4);
  // A move's payload is a flag byte, four bytes for each axis that moves and three speeds of two
  // bytes. For x to 10 at 0.01 that is 1 + 4 + 6 = 11, hence 0B, and 1000 steps, hence E8 03 00
  // 00. Targets are absolute: going from z 7 back to 0 writes a zero, not -7. An axis whose change
  // is no more than 0.001 is left out, and a move with no axis left appends nothing.
  const Case cases[] = {
      {"G01 x", Line<TExecG01>(origin, {10, 0, 0, 0}, 0, 600, 0), Res(0.01), kAppended,
       "68 0B 00 E8 03 00 00 00 00 58 02 00 00"},
      {"G01 x, z within a micron", Line<TExecG01>(origin, {10, 0, 0.0005, 0}, 0, 600, 0),
       Res(0.001), kAppended, "68 0B 00 10 27 00 00 00 00 58 02 00 00"},
      {"G01 y and a: y long then a long", Line<TExecG01>(origin, {0, 5, 0, 90}, 0, 600, 0),
       Res(0.01), kAppended, "79 0F 01 F4 01 00 00 28 23 00 00 00 00 58 02 00 00"},
      {"G01 x and a: feed flag", Line<TExecG01>(origin, {1, 0, 0, -1}, 0, 600, 0), Res(0.01),
       kAppended, "78 0F 01 64 00 00 00 9C FF FF FF 00 00 58 02 00 00"},
      {"G00 x and a: rapid flag", Line<TExecG00>(origin, {1, 0, 0, -1}, 0, 600, 0), Res(0.01),
       kAppended, "78 0F 00 64 00 00 00 9C FF FF FF 00 00 58 02 00 00"},
      {"G01 x, y, z: flag 0 without a", Line<TExecG01>(origin, {1, 2, 3, 0}, 10, 20, 30),
       Res(0.001), kAppended, "6B 13 00 E8 03 00 00 D0 07 00 00 B8 0B 00 00 0A 00 14 00 1E 00"},
      {"G01 all four axes", Line<TExecG01>(origin, {1, 2, 3, 4}, 0, 0, 0), Res(0.5), kAppended,
       "7E 17 01 02 00 00 00 04 00 00 00 06 00 00 00 08 00 00 00 00 00 00 00 00 00"},
      {"G00 from the target back to zero", Line<TExecG00>({0, 0, 7, 0}, origin, 0, 30, 0),
       Res(0.001), kAppended, "65 0B 00 00 00 00 00 00 00 1E 00 00 00"},
      {"G01 all axes within a micron",
       Line<TExecG01>(origin, {0.001, -0.001, 0.0005, 0.001}, 0, 600, 0), Res(0.001), kNothing, ""},
      {"G00 that stays put", Line<TExecG00>(point, point, 0, 600, 0), Res(0.001), kNothing, ""},
      {"x 1.25 at 0.5: 2.5 steps to 2, vII 600.5 to 600",
       Line<TExecG01>(origin, {1.25, 0, 0, 0}, 0, 600.5, 0), Res(0.5), kAppended,
       "68 0B 00 02 00 00 00 00 00 58 02 00 00"},
      {"x 1.75 at 0.5: 3.5 steps to 4, speeds 0.5 to 0 and 1.5 to 2",
       Line<TExecG01>(origin, {1.75, 0, 0, 0}, 0.5, 600, 1.5), Res(0.5), kAppended,
       "68 0B 00 04 00 00 00 00 00 58 02 02 00"},
      {"x -1.25 at 0.5: -2.5 steps to -2", Line<TExecG01>(origin, {-1.25, 0, 0, 0}, 0, 600, 0),
       Res(0.5), kAppended, "68 0B 00 FE FF FF FF 00 00 58 02 00 00"},
      {"an axis that stays put is not converted",
       Line<TExecG01>({0, 1e12, 0, 0}, {1, 1e12, 0, 0}, 0, 600, 0), Res(0.001), kAppended,
       "68 0B 00 E8 03 00 00 00 00 58 02 00 00"},
      {"N", Rec<TExecN>(0, 1234), Res(0.001), kAppended, "1C 04 D2 04 00 00"},
      {"F", Rec<TExecF>(0, 300), Res(0.001), kAppended, "05 02 2C 01"},
      {"S", Rec<TExecS>(0, 24000), Res(0.001), kAppended, "07 02 C0 5D"},
      {"T at the top of its word", Rec<TExecT>(0, 65535), Res(0.001), kAppended, "6E 02 FF FF"},
      {"wait for inputs", Rec<TExecWaitIO>(100, 0xFFFFFFFFu, 1u, 0x80000000u), Res(0.001),
       kAppended, "73 0C FF FF FF FF 01 00 00 00 00 00 00 80"},
      {"M100 wait", Rec<TExecMex>(100, -1, 2, 3), Res(0.001), kAppended,
       "73 0C FF FF FF FF 02 00 00 00 03 00 00 00"},
      {"M101 x min and y min to the board's order", Rec<TExecMex>(101, 1, 2, 0x03), Res(0.001),
       kAppended, "21 03 01 02 11"},
      {"M102 outputs", Rec<TExecMex>(102, 0, 0x0810, 1), Res(0.001), kAppended,
       "76 05 00 00 10 08 01"},
      {"R0", Rec<TExecR0>(0), Res(0.001), kAppended, "19 00"},
      {"ManS", Rec<TExecManS>(0), Res(0.001), kAppended, "15 00"},
      {"Paus", Rec<TExecPaus>(0), Res(0.001), kAppended, "11 00"},
      {"G04", Rec<TExecG04>(4, 1500), Res(0.001), kAppended, "26 04 DC 05 00 00"},
      {"W0", Rec<TExecW0>(0, point, std::uint8_t{2}), Res(0.001), kAppended,
       "22 11 02 E8 03 00 00 D0 07 00 00 B8 0B 00 00 60 F0 FF FF"},
      {"G92 as itself, not as the W0 it derives from", Rec<TExecG92>(92, point, std::uint8_t{5}),
       Res(0.001), kAppended, "23 11 05 E8 03 00 00 D0 07 00 00 B8 0B 00 00 60 F0 FF FF"},
      {"G92.1", Rec<TExecG>(921), Res(0.001), kAppended, "24 00"},
      {"G92.2", Rec<TExecG>(922), Res(0.001), kAppended, "25 00"},
      {"G 920", Rec<TExecG>(920), Res(0.001), TEncodeOutcome::UnknownG, ""},
      {"G10", Rec<TExecG10>(10, 2, 1), Res(0.001), kNothing, ""},
      {"ExtIO", Rec<TExecExtIO>(114, std::uint8_t{5}, std::uint8_t{2}, std::uint16_t{40000}),
       Res(0.001), kNothing, ""},
      {"DIO", Rec<TExecDIO>(0xAABBCCu), Res(0.001), kNothing, ""},
      {"Dout", Rec<TExecDout>(std::uint8_t{0}, 0xABCDEF01u, 0xFFFFFFFFu), Res(0.001), kNothing, ""},
      {"base record", Rec<TExecCmdBase>(5), Res(0.001), kNothing, ""},
      {"bare point", Rec<TExecPoint>(0, point), Res(0.001), kNothing, ""},
      {"G02", Line<TExecG02>(origin, {1, 1, 0, 0}, 0, 600, 0), Res(0.001), kNothing, ""},
      {"G03", Line<TExecG03>(origin, {1, 1, 0, 0}, 0, 600, 0), Res(0.001), kNothing, ""},
  };
  for (const auto& c : cases) {
    const auto record = c.make();
    const auto encoded = Encode(*record, c.resolution);
    EXPECT_EQ(encoded.outcome, c.outcome) << c.name;
    EXPECT_EQ(encoded.hex, c.hex) << c.name;
    // The expected length is taken from the hex text, so the table needs no separate column that
    // could drift from the bytes.
    EXPECT_EQ(encodedLength(*record, c.resolution), static_cast<int>(Hex(c.hex).size())) << c.name;
  }
}

// An M record becomes its sub-command code followed by a payload size of zero. M3, for example,
// gives the two bytes 9 and 0.
TEST(ExecEncoderTest, MNumbersToSubCommands) {
  // Pairs of M number and expected code. Two numbers may share a code, as M2 and M30 do with 14,
  // so the table can't be turned round to find the number from the code.
  const int table[][2] = {{0, 17},  {2, 14},  {3, 9},   {4, 10},  {5, 11},  {8, 12},  {9, 13},
                          {10, 26}, {11, 27}, {30, 14}, {51, 21}, {53, 30}, {68, 31}, {69, 32}};
  // Makes the table complete: a sub-command added to the encoder's list fails here until it gets a
  // row.
  ASSERT_EQ(MSubCommands().size(), std::size(table));
  for (const auto& [m, code] : table) {
    const TExecM record(nullptr, m, 0);
    const auto encoded = Encode(record, Res(0.001));
    EXPECT_EQ(encoded.outcome, kAppended) << m;
    // The hex text is turned back into bytes so the code can be compared as the decimal number in
    // the table.
    EXPECT_EQ(Hex(encoded.hex), (std::vector<std::uint8_t>{std::uint8_t(code), 0})) << m;
    EXPECT_EQ(encodedLength(record, Res(0.001)), 2) << m;
  }
  EXPECT_EQ(FindMSubCommand(30)->Diagnostic, "M30 program end");
  // An M number without a sub-command is found as null, so callers have to test the result before
  // they use it.
  EXPECT_EQ(FindMSubCommand(6), nullptr);
  EXPECT_EQ(UnknownGCommandText(920), "Unknown G-Command with code 920");
}

// A record that cannot be encoded leaves the block exactly as it was, and
// its length raises the same way, so a driver meets the fault before it
// sends anything for the record.
void ExpectRefused(const char* name, const TExecCmdBase& record, const TCVector& resolution,
                   const std::function<void(const std::function<void()>&)>& expectThrow) {
  // The caller supplies expectThrow, which runs the call it is given and judges the exception. The
  // same checks of the block thus serve both the operator texts and the range errors.
  TCmdGenerator block(protocol::CNC_SEQ);
  // Puts an earlier command into the block, so the comparison also notices damage to bytes that
  // were there before the refused record.
  block.Add_Word(protocol::CNC_F00S, 100);
  // A copy, not the view that Block() hands out, since the bytes must be kept as they were before
  // the call.
  const std::vector<std::uint8_t> before(block.Block().begin(), block.Block().end());
  expectThrow([&] { encodeExecCmd(block, record, resolution); });
  EXPECT_EQ(std::vector<std::uint8_t>(block.Block().begin(), block.Block().end()), before) << name;
  expectThrow([&] { encodedLength(record, resolution); });
}

// A code the encoder doesn't know raises an exception whose whole text is compared, including the
// number. An unknown G number is treated differently: it comes back as an outcome without an
// exception.
TEST(ExecEncoderTest, UnknownCodesRaiseTheOperatorsTexts) {
  struct Case {
    Make make;
    const char* text;
  };
  const Case cases[] = {
      {Rec<TExecM>(6, std::uint16_t{0}), "Unknown M-Command M6"},
      {Rec<TExecM>(201, std::uint16_t{0}), "Unknown M-Command M201"},
      {Rec<TExecMex>(103, 1, 2, 3), "Unknown Mex-Command Mex103"},
      {Rec<TExecWaitIO>(101, 1u, 2u, 3u), "Unknown DIO-Command M101"},
  };
  for (const auto& c : cases) {
    const auto record = c.make();
    ExpectRefused(c.text, *record, Res(0.001), [&](const std::function<void()>& run) {
      // The range error is caught first because the first handler that fits wins. Behind the
      // handler for Exception, a range error that derives from it would be judged by its text
      // alone and not as the wrong kind.
      try {
        run();
        ADD_FAILURE() << c.text << ": nothing raised";
      } catch (const platform::ERangeError& e) {
        ADD_FAILURE() << c.text << ": range error " << e.what();
      } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), c.text);
      }
    });
  }
}

// A number that doesn't fit its field has to be refused, not cut down. Cut to 16 bits, a speed of
// 70000 would go out as 4464.
TEST(ExecEncoderTest, ValuesOutsideTheirFieldsAreRangeErrors) {
  struct Case {
    const char* name;
    Make make;
    TCVector resolution;
  };
  const TCVector origin(0, 0, 0, 0);
  const double nan = std::nan("");
  // The position rows lie just outside or far outside a signed 32-bit step count: 3000 at 1e-6 is
  // 3000000000 steps, above 2147483647, and -2147.4837 at 1e-6 is -2147483700, below -2147483648.
  // A resolution of zero and a NaN speed have no step count or word at all and must be refused the
  // same way.
  const Case cases[] = {
      {"vII 70000", Line<TExecG01>(origin, {10, 0, 0, 0}, 0, 70000, 0), Res(0.01)},
      {"vI -1", Line<TExecG01>(origin, {10, 0, 0, 0}, -1, 600, 0), Res(0.01)},
      {"vIII NaN", Line<TExecG00>(origin, {10, 0, 0, 0}, 0, 600, nan), Res(0.01)},
      {"target beyond 32 bits", Line<TExecG01>(origin, {0, 0, 3000, 0}, 0, 600, 0), Res(1e-6)},
      {"target below 32 bits", Line<TExecG01>(origin, {0, -2147.4837, 0, 0}, 0, 600, 0), Res(1e-6)},
      {"zero resolution", Line<TExecG01>(origin, {1, 0, 0, 0}, 0, 600, 0), Res(0)},
      {"W0 a beyond 32 bits", Rec<TExecW0>(0, TCVector(0, 0, 0, 1e7), std::uint8_t{1}), Res(0.001)},
      {"G92 of an axis at no position",
       Rec<TExecG92>(92, TCVector(core::InfinitValue), std::uint8_t{1}), Res(0.001)},
      {"F 65536", Rec<TExecF>(0, 65536), Res(0.001)},
      {"S negative", Rec<TExecS>(0, -5), Res(0.001)},
      {"T negative", Rec<TExecT>(0, -1), Res(0.001)},
      {"N negative", Rec<TExecN>(0, -1), Res(0.001)},
      {"M101 P1 256", Rec<TExecMex>(101, 256, 0, 1), Res(0.001)},
      {"M101 P3 -1", Rec<TExecMex>(101, 1, 0, -1), Res(0.001)},
      {"M102 P1 65536", Rec<TExecMex>(102, 65536, 0, 1), Res(0.001)},
      {"M102 P3 256", Rec<TExecMex>(102, 0, 0, 256), Res(0.001)},
  };
  for (const auto& c : cases) {
    const auto record = c.make();
    ExpectRefused(c.name, *record, c.resolution, [&](const std::function<void()>& run) {
      EXPECT_THROW(run(), platform::ERangeError) << c.name;
    });
  }
}

// A record goes into the block whole or not at all, and a refusal for lack of room doesn't stop a
// shorter record from being appended afterwards.
TEST(ExecEncoderTest, FullBlockTakesNothingAndKeepsItsIndex) {
  TCmdGenerator block(protocol::CNC_SEQ);
  // The block starts with two bytes of its own, so this filler leaves exactly 12 bytes free, one
  // fewer than the 13 the move needs.
  block.AddBlock(std::vector<std::uint8_t>(TCmdGenerator::kBufferSize - 2 - 12, 0xAA));
  const TExecG01 move(nullptr, 102, TCVector(0, 0, 0, 0), TCVector(10, 0, 0, 0), 0, 600, 0);
  ASSERT_EQ(encodedLength(move, Res(0.01)), 13);
  EXPECT_THROW(encodeExecCmd(block, move, Res(0.01)), platform::ERangeError);
  EXPECT_EQ(block.Index(), static_cast<int>(TCmdGenerator::kBufferSize) - 12);

  // F takes 4 bytes, so it still fits into the 12 that are left and moves the index from 12 to 8
  // before the end.
  const TExecF feed(nullptr, 0, 300);
  EXPECT_EQ(encodeExecCmd(block, feed, Res(0.01)), kAppended);
  EXPECT_EQ(block.Index(), static_cast<int>(TCmdGenerator::kBufferSize) - 8);
}

// A record whose kind names a class it is not is refused, never misread.
class TMislabelled : public TExecCmdBase {
public:
  using TExecCmdBase::TExecCmdBase;
  // Claims to be a G01 while the object has none of that class's fields. An unchecked cast on the
  // strength of kind() would read memory that isn't there.
  TExecKind kind() const override { return TExecKind::G01; }
};

TEST(ExecEncoderTest, KindThatDoesNotMatchTheClassIsRefused) {
  const TMislabelled record(nullptr, 102);
  TCmdGenerator block(protocol::CNC_SEQ);
  // std::bad_cast is what a dynamic_cast to a reference raises when the object is of another
  // class. The index of 2 afterwards is that of an empty block.
  EXPECT_THROW(encodeExecCmd(block, record, Res(0.001)), std::bad_cast);
  EXPECT_EQ(block.Index(), 2);
}

}  // namespace
}  // namespace nelvo::machine
