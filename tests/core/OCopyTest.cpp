/*
 * OCopy is driven through tables of factories, one per node class, and each result is compared
 * with its source node. The first table holds classes that copy and checks what their copies have
 * in common, the second test looks at fields of single classes, and the last table holds classes
 * that must throw with their name in the message. A factory builds a fresh node for its case, so
 * nothing but the two constant points passes from one case to the next.
 */
#include "core/OCopy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "core/ToolChange.h"

namespace nelvo::core {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;
using Factory = std::function<std::unique_ptr<TCncBase>()>;

// All eight coordinates differ, so swapped ends or axes are not hidden by equal values.
const TCVector kStart(1, 2, 3, 4);
const TCVector kEnd(5, 6, 7, 8);

// The name serves as trace label and as expected class name. The node comes from a function
// because a vector copies the elements of its initializer list, and a unique_ptr cannot be copied.
struct CopyCase {
  const char* name;
  Factory make;
};

TEST(OCopyTest, SequenceMembersCopyToANewObjectOfTheSameClass) {
  const std::vector<CopyCase> cases = {
      {"TCncExG01", [] { return std::make_unique<TCncExG01>(kStart, kEnd); }},
      {"TCncExG00", [] { return std::make_unique<TCncExG00>(kStart, kEnd); }},
      {"TCncExG01Aux", [] { return std::make_unique<TCncExG01Aux>(kStart, kEnd); }},
      {"TCncExG00Aux", [] { return std::make_unique<TCncExG00Aux>(kStart, kEnd); }},
      {"TCncExG02", [] { return std::make_unique<TCncExG02>(kStart, kEnd, kStart); }},
      {"TCncExG03", [] { return std::make_unique<TCncExG03>(kStart, kEnd, kStart); }},
      {"TCncZylinder", [] { return std::make_unique<TCncZylinder>(1, 2, kStart, 1.5, 2); }},
      {"TCncG", [] { return std::make_unique<TCncG>(1, 2, "h", 40); }},
      {"TCncM", [] { return std::make_unique<TCncM>(1, 2, "h", 8); }},
      {"TCncF", [] { return std::make_unique<TCncF>(1, 2, "h", 100); }},
      {"TCncS", [] { return std::make_unique<TCncS>(1, 2, "h", 1000); }},
      {"TCncN", [] { return std::make_unique<TCncN>(1, 2, "h", 1); }},
      {"TCncMex", [] { return std::make_unique<TCncMex>(1, 2, "h", 101, 1, 2, 3); }},
      {"TCncG10", [] { return std::make_unique<TCncG10>(1, 2, "h", kStart, 10, 1, 2); }},
      {"TCncG04", [] { return std::make_unique<TCncG04>(1, 2, "h", 4, 500); }},
      {"TCncW0", [] { return std::make_unique<TCncW0>(1, 2, "h", kStart, 3); }},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto source = c.make();
    // Set after construction, so the flag check below shows that a copy takes over a later change
    // and not just constructor arguments.
    source->mFlags = sfIgnoreToolHeightCorrectionZ;
    const auto copy = OCopy(source.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->kind(), source->kind());
    EXPECT_EQ(copy->className(), c.name);
    EXPECT_EQ(copy->GetCommandStr(), source->GetCommandStr());
    EXPECT_EQ(copy->mFlags, sfIgnoreToolHeightCorrectionZ);
    // Some nodes have no point here, and for them there is nothing to compare. Where there is one,
    // the copy needs a point at another address, or a change made through one node would reach the
    // other.
    if (source->mP1) {
      ASSERT_NE(copy->mP1, nullptr);
      EXPECT_NE(copy->mP1.get(), source->mP1.get());
    }
  }
}

TEST(OCopyTest, CopiesCarryWhatASequenceNeeds) {
  TCncExG02 arc(kStart, kEnd, TCVector(9, 9, 9));
  // The error is set to 0.5 and CalcPoly runs before the copy is made, so the copy is seen to
  // start afresh with 0.01 and without a polygon. The point in mM is carried over, but into a
  // vector of its own.
  arc.mRadiusError = 0.5;
  arc.CalcPoly();
  const auto arcCopy = OCopy(&arc);
  const auto& copiedArc = static_cast<const TCncExG02&>(*arcCopy);
  EXPECT_EQ(copiedArc.mM->Distance(TCVector(9, 9, 9)), 0);
  EXPECT_NE(copiedArc.mM.get(), arc.mM.get());
  EXPECT_EQ(copiedArc.PolyList(), nullptr);
  EXPECT_EQ(copiedArc.mRadiusError, 0.01);

  TCncExG01 move(kStart, kEnd);
  // The source gets mF 50 and a CalcS call first; both fields are still expected at 0 in the copy.
  move.mF = 50;
  move.CalcS();
  const auto moveCopy = OCopy(&move);
  EXPECT_EQ(static_cast<const TCncExG01&>(*moveCopy).mF, 0);
  EXPECT_EQ(static_cast<const TCncExG01&>(*moveCopy).msIII, 0);

  const TCncZylinder hole(1, 2, kStart, 1.5, 2);
  // The temporary copy lives to the end of the full expression, so reading through the reference
  // is valid here. Where two checks follow, the copy is kept in a variable.
  EXPECT_EQ(static_cast<const TCncZylinder&>(*OCopy(&hole)).mRadius, 1.5);

  const TCncW0 zero(1, 2, "Set W03", kStart, 3);
  const auto zeroCopy = OCopy(&zero);
  EXPECT_EQ(static_cast<const TCncW0&>(*zeroCopy).Number(), 3);
  EXPECT_EQ(zeroCopy->mP1->Distance(kStart), 0);

  const TCncG10 g10(1, 2, "h", kStart, 10, 1, 2);
  const auto g10Copy = OCopy(&g10);
  EXPECT_EQ(static_cast<const TCncG10&>(*g10Copy).P(), 1);
  EXPECT_EQ(static_cast<const TCncG10&>(*g10Copy).L(), 2);

  const TCncG04 dwell(1, 2, "h", 4, 500);
  EXPECT_EQ(static_cast<const TCncG04&>(*OCopy(&dwell)).P(), 500);
}

TEST(OCopyTest, OtherClassesAndSequenceNodesAreRefusedByName) {
  // TCncF is copied in the first test while TCncFAux is refused here, so a class must be accepted
  // for itself and not for its likeness to another.
  const std::vector<CopyCase> cases = {
      {"TCncT", [] { return std::make_unique<TCncT>(1, 2, "h", 3); }},
      {"TCncFAux", [] { return std::make_unique<TCncFAux>(1, 2, "h", 100); }},
      {"TCncG92", [] { return std::make_unique<TCncG92>(1, 2, "h", 92, 5, kStart); }},
      {"TCncPop", [] { return std::make_unique<TCncPop>(1, 2, "h"); }},
      {"TCncBase", [] { return std::make_unique<TCncBase>(1, 2, "h"); }},
      {"TCncList", [] { return std::make_unique<TCncList>(1, 2, "h"); }},
      {"TToolChange", [] { return std::make_unique<TToolChange>(1, 2, 3); }},
      {"TAutoToolMeasurement", [] { return std::make_unique<TAutoToolMeasurement>(1, 2, 99); }},
      {"TR0Move", [] { return std::make_unique<TR0Move>(1, 2, 0); }},
      {"TGeometry", [] { return std::make_unique<TGeometry>(1, 2, 40, 1); }},
      {"TCncShape", [] { return std::make_unique<TCncShape>(1, 2, 40, 1); }},
      {"TCncFlatShape", [] { return std::make_unique<TCncFlatShape>(1, 2, kStart, 1); }},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto source = c.make();
    // The whole message has to match, with the class name at its end, so each row also shows that
    // the right class was reported.
    EXPECT_THAT([&] { OCopy(source.get()); },
                ThrowsMessage<platform::Exception>(
                    StrEq(std::string("Unknown class in tool change defintion ") + c.name)));
  }
  // A null node has no class to name, so its message is a fixed text.
  EXPECT_THAT([] { OCopy(nullptr); },
              ThrowsMessage<platform::Exception>(StrEq("Error in FillpathList")));
}

}  // namespace
}  // namespace nelvo::core
