/*
 * Checks the records on their own, before any encoding: the kind, name, code and length each class
 * reports, the fields it gives back and the values it refuses to read. Records are built with a
 * null owner and mostly handled through pointers to their base, so the answers come from virtual
 * calls or from state the base keeps. The compile-time checks in front guard the ownership rules
 * that this handling relies on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

#include "machine/exec/ExecIO.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "platform/Exceptions.h"

namespace nelvo::machine {
namespace {

using core::TCVector;

// Copying through the base would slice off the fields of the derived record, so records are passed
// by reference or owned by pointer.
static_assert(!std::is_copy_constructible_v<TExecCmdBase>);
static_assert(!std::is_copy_assignable_v<TExecG00>);
// Needed because a std::unique_ptr<TExecCmdBase> deletes derived records; without a virtual
// destructor that is undefined behaviour.
static_assert(std::has_virtual_destructor_v<TExecCmdBase>);

// Derived classes must not answer with the kind of their base. A G92 is also a W0, for instance,
// and code that branches on kind() would treat it as one.
TEST(ExecRecordsTest, EveryRecordReportsItsExactKind) {
  // One row: a factory and the four answers expected from the record it builds.
  struct Case {
    std::function<std::unique_ptr<TExecCmdBase>()> make;
    TExecKind kind;
    const char* name;
    int code;
    // Not the size of the encoded command. An N record reports 2 here but encodes to 6 bytes, and
    // moves report -1; encodedLength is the function that gives the size in a block.
    int len;
  };
  // Captured by reference in the factories below, which is sound because they are called while
  // this function is still running. The moves use it as start and target alike, since only their
  // type matters here.
  const TCVector p(1, 2, 3, 4);
  const Case cases[] = {
      {[] { return std::make_unique<TExecCmdBase>(nullptr, 7); }, TExecKind::CmdBase,
       "TExecCmdBase", 7, 2},
      {[] { return std::make_unique<TExecPaus>(nullptr, 0); }, TExecKind::Paus, "TExecPaus", 0, 2},
      {[] { return std::make_unique<TExecManS>(nullptr, 0); }, TExecKind::ManS, "TExecManS", 0, 2},
      {[] { return std::make_unique<TExecR0>(nullptr, 0); }, TExecKind::R0, "TExecR0", 0, 2},
      {[] { return std::make_unique<TExecG>(nullptr, 921); }, TExecKind::G, "TExecG", 921, 2},
      {[] { return std::make_unique<TExecG10>(nullptr, 10, 2, 3); }, TExecKind::G10, "TExecG10", 10,
       2},
      {[] { return std::make_unique<TExecG04>(nullptr, 4, 500); }, TExecKind::G04, "TExecG04", 4,
       2},
      {[] { return std::make_unique<TExecM>(nullptr, 3, 0); }, TExecKind::M, "TExecM", 3, 2},
      {[] { return std::make_unique<TExecWaitIO>(nullptr, 100, 1, 2, 3); }, TExecKind::WaitIO,
       "TExecWaitIO", 100, 2},
      {[] { return std::make_unique<TExecMex>(nullptr, 101, 1, 2, 3); }, TExecKind::Mex, "TExecMex",
       101, 2},
      {[] { return std::make_unique<TExecDIO>(nullptr, 0xAABBCC); }, TExecKind::DIO, "TExecDIO", 0,
       4},
      {[] { return std::make_unique<TExecDout>(nullptr, 0, 0xABCDEF01, 0xFFFFFFFF); },
       TExecKind::Dout, "TExecDout", 0, 10},
      {[] { return std::make_unique<TExecN>(nullptr, 0, 12); }, TExecKind::N, "TExecN", 0, 2},
      {[] { return std::make_unique<TExecF>(nullptr, 0, 300); }, TExecKind::F, "TExecF", 0, 2},
      {[] { return std::make_unique<TExecS>(nullptr, 0, 1000); }, TExecKind::S, "TExecS", 0, 2},
      {[] { return std::make_unique<TExecT>(nullptr, 0, 5); }, TExecKind::T, "TExecT", 0, 2},
      {[&] { return std::make_unique<TExecPoint>(nullptr, 0, p); }, TExecKind::Point, "TExecPoint",
       0, 2},
      {[&] { return std::make_unique<TExecW0>(nullptr, 0, p, 3); }, TExecKind::W0, "TExecW0", 0, 2},
      {[&] { return std::make_unique<TExecG92>(nullptr, 92, p, 5); }, TExecKind::G92, "TExecG92",
       92, 2},
      {[] { return std::make_unique<TExecExtIO>(nullptr, 114, 5, 2, 100); }, TExecKind::ExtIO,
       "TExecExtIO", 114, 2},
      {[&] { return std::make_unique<TExecG00>(nullptr, 102, p, p, 0, 1, 0); }, TExecKind::G00,
       "TExecG00", 102, -1},
      {[&] { return std::make_unique<TExecG01>(nullptr, 102, p, p, 0, 1, 0); }, TExecKind::G01,
       "TExecG01", 102, -1},
      {[&] { return std::make_unique<TExecG02>(nullptr, 102, p, p, 0, 1, 0); }, TExecKind::G02,
       "TExecG02", 102, -1},
      {[&] { return std::make_unique<TExecG03>(nullptr, 102, p, p, 0, 1, 0); }, TExecKind::G03,
       "TExecG03", 102, -1},
  };
  for (const auto& c : cases) {
    const auto record = c.make();
    EXPECT_EQ(record->kind(), c.kind) << c.name;
    EXPECT_EQ(record->className(), c.name);
    EXPECT_EQ(record->Code(), c.code) << c.name;
    EXPECT_EQ(record->Len(), c.len) << c.name;
    // The main window and the monitors build every record without an owner.
    EXPECT_EQ(record->Owner(), nullptr) << c.name;
  }
}

// A move has to outlive the points it was made from, so it may not refer to the caller's vectors.
TEST(ExecRecordsTest, MoveKeepsItsOwnCopiesOfThePoints) {
  TCVector from(1, 2, 3, 4);
  TCVector to(5, 6, 7, 8);
  auto move = std::make_unique<TExecG00>(nullptr, 102, from, to, 10.5, 600, 20);
  // Both sources are overwritten after construction. Had the move kept references, P1 and P2 would
  // now read -1 and -2 in their coordinates.
  from.Assign(-1.0);
  to.Assign(-2.0);
  // The tolerance of 0 asks for exact equality, which holds because the coordinates are copied and
  // not calculated.
  EXPECT_TRUE(move->P1().Equal(TCVector(1, 2, 3, 4), 0));
  EXPECT_TRUE(move->P2().Equal(TCVector(5, 6, 7, 8), 0));
  EXPECT_EQ(move->vI(), 10.5);
  EXPECT_EQ(move->vII(), 600);
  EXPECT_EQ(move->vIII(), 20);
  // Accelerations and phase times start at zero; building a move computes no profile from its
  // points or speeds.
  EXPECT_TRUE(move->aI().Equal(TCVector(0.0), 0));
  EXPECT_TRUE(move->aII().Equal(TCVector(0.0), 0));
  EXPECT_EQ(move->dtI() + move->dtII() + move->dtIII(), 0);

  TCVector c0(9, 9, 9, 9);
  TCVector v0(8, 8, 8, 8);
  // CalcProfile of a rapid move returns 0 and leaves both vectors untouched, though the start and
  // target differ. The odd values 9 and 8 are there so that a write of zeros would be noticed.
  EXPECT_EQ(move->CalcProfile(c0, v0), 0);
  EXPECT_TRUE(c0.Equal(TCVector(9, 9, 9, 9), 0));
  EXPECT_TRUE(v0.Equal(TCVector(8, 8, 8, 8), 0));
}

// Most values have their top bit set or are all different, so swapped arguments, a sign extension
// or a narrower field would show. 40000, for example, doesn't fit a signed 16-bit number.
TEST(ExecRecordsTest, FieldsReportWhatTheyWereBuiltWith) {
  const TExecExtIO ext(nullptr, 114, 5, 2, 40000);
  EXPECT_EQ(ext.Param1(), 5);
  EXPECT_EQ(ext.Param2(), 2);
  EXPECT_EQ(ext.Param3(), 40000);

  const TExecWaitIO wait(nullptr, 100, 0xF0000001, 0x12345678, 0xFFFFFFFF);
  EXPECT_EQ(wait.Mask(), 0xF0000001u);
  EXPECT_EQ(wait.StartValue(), 0x12345678u);
  EXPECT_EQ(wait.EndValue(), 0xFFFFFFFFu);
  EXPECT_EQ(wait.Flags(), 0);

  // The single time given goes to P, while L stays 0.
  const TExecG04 dwell(nullptr, 4, 1500);
  EXPECT_EQ(dwell.L(), 0);
  EXPECT_EQ(dwell.P(), 1500);

  const TExecDout out(nullptr, 3, 0xABCDEF01, 0x0000FFFF);
  EXPECT_EQ(out.Port(), 3);
  EXPECT_EQ(out.Value(), 0xABCDEF01u);
  EXPECT_EQ(out.Mask(), 0x0000FFFFu);

  const TExecG92 g92(nullptr, 92, TCVector(1, 0, 0, 2), 9);
  EXPECT_EQ(g92.Number(), 9);
  EXPECT_TRUE(g92.P1().Equal(TCVector(1, 0, 0, 2), 0));
}

// The constructors accept negative numbers without complaint; the error comes from Value().
// Whoever reads a record must therefore be ready for the exception, even long after it was built.
TEST(ExecRecordsTest, NegativeValueIsARangeErrorWhenRead) {
  const TExecN n(nullptr, 0, -1);
  const TExecF f(nullptr, 0, -300);
  const TExecS s(nullptr, 0, -1);
  const TExecT t(nullptr, 0, -2);
  // The elements of a braced list must share one type, hence the casts to the common base TExecN.
  // They also show that F, S and T inherit the check.
  for (const TExecN* record : {&n, &static_cast<const TExecN&>(f), &static_cast<const TExecN&>(s),
                               &static_cast<const TExecN&>(t)}) {
    EXPECT_THROW(record->Value(), platform::ERangeError) << record->className();
  }

  // The largest value that can be read. One more, 0x80000000, is taken by SetValue but has the
  // sign bit set, so reading it fails like a negative number. The record isn't spoiled by that:
  // after SetValue(0) it reads normally again.
  TExecN wide(nullptr, 0, 0x7FFFFFFF);
  EXPECT_EQ(wide.Value(), 0x7FFFFFFFu);
  wide.SetValue(0x80000000u);
  EXPECT_THROW(wide.Value(), platform::ERangeError);
  wide.SetValue(0);
  EXPECT_EQ(wide.Value(), 0u);
}

}  // namespace
}  // namespace nelvo::machine
