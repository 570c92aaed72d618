/*
 * Checks what TCncBase and its derived classes share: class name and kind, cloning, hints, flags,
 * copy rules, editing of the end points, the direction angle and the execution time. A table of
 * factories feeds the test that runs over many classes, while the others build the few objects
 * they need. Points are optional, so edits skip a missing one, whereas calculations that need both
 * raise an exception.
 */
#include "core/CncBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"

namespace nelvo::core {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;
using Factory = std::function<std::unique_ptr<TCncBase>()>;

struct KindCase {
  const char* name;
  TCncKind kind;
  Factory make;
};

const TCVector kPoint(1, 2, 3, 4);
const TCVector kEnd(5, 6, 7, 8);

// A class without a row here is not checked for its name, kind and clone. The arcs reuse kPoint as
// centre, which gives them a start radius of 0; that is enough, since nothing is calculated.
std::vector<KindCase> EveryClass() {
  return {
      {"TCncBase", TCncKind::Base, [] { return std::make_unique<TCncBase>(1, 2, "h"); }},
      {"TCncPop", TCncKind::Pop, [] { return std::make_unique<TCncPop>(1, 2, "h"); }},
      {"TCncG", TCncKind::G, [] { return std::make_unique<TCncG>(1, 2, "h", 40); }},
      {"TCncG04", TCncKind::G04, [] { return std::make_unique<TCncG04>(1, 2, "h", 4, 500); }},
      {"TCncG92", TCncKind::G92,
       [] { return std::make_unique<TCncG92>(1, 2, "h", 92, 5, kPoint); }},
      {"TCncG10", TCncKind::G10,
       [] { return std::make_unique<TCncG10>(1, 2, "h", kPoint, 10, 1, 2); }},
      {"TCncM", TCncKind::M, [] { return std::make_unique<TCncM>(1, 2, "h", 8); }},
      {"TCncMex", TCncKind::Mex, [] { return std::make_unique<TCncMex>(1, 2, "h", 101, 1, 2, 3); }},
      {"TCncN", TCncKind::N, [] { return std::make_unique<TCncN>(1, 2, "h", 1); }},
      {"TCncS", TCncKind::S, [] { return std::make_unique<TCncS>(1, 2, "h", 1000); }},
      {"TCncF", TCncKind::F, [] { return std::make_unique<TCncF>(1, 2, "h", 100); }},
      {"TCncFAux", TCncKind::FAux, [] { return std::make_unique<TCncFAux>(1, 2, "h", 100); }},
      {"TCncT", TCncKind::T, [] { return std::make_unique<TCncT>(1, 2, "h", 3); }},
      {"TCncW0", TCncKind::W0, [] { return std::make_unique<TCncW0>(1, 2, "h", kPoint, 3); }},
      {"TCncExG01", TCncKind::ExG01, [] { return std::make_unique<TCncExG01>(kPoint, kEnd); }},
      {"TCncExG00", TCncKind::ExG00, [] { return std::make_unique<TCncExG00>(kPoint, kEnd); }},
      {"TCncExG01Aux", TCncKind::ExG01Aux,
       [] { return std::make_unique<TCncExG01Aux>(kPoint, kEnd); }},
      {"TCncExG00Aux", TCncKind::ExG00Aux,
       [] { return std::make_unique<TCncExG00Aux>(kPoint, kEnd); }},
      {"TCncExG02", TCncKind::ExG02,
       [] { return std::make_unique<TCncExG02>(kPoint, kEnd, kPoint); }},
      {"TCncExG03", TCncKind::ExG03,
       [] { return std::make_unique<TCncExG03>(kPoint, kEnd, kPoint); }},
      {"TCncZylinder", TCncKind::Zylinder,
       [] { return std::make_unique<TCncZylinder>(1, 2, kPoint, 1.5, 2); }},
  };
}

// Cloning goes through the base pointer, so a derived class without its own clone would come back
// as its base: a TCncExG03 would return as a TCncExG02. Number and hint are compared with the
// source because the moves are built from points alone.
TEST(CncBaseTest, EveryClassNamesItselfAndClonesToItsOwnClass) {
  for (const KindCase& c : EveryClass()) {
    SCOPED_TRACE(c.name);
    const auto object = c.make();
    EXPECT_EQ(object->className(), c.name);
    EXPECT_EQ(object->kind(), c.kind);
    const auto copy = object->clone();
    EXPECT_EQ(copy->className(), c.name);
    EXPECT_EQ(copy->kind(), c.kind);
    EXPECT_EQ(copy->mN, object->mN);
    EXPECT_EQ(copy->Hint(), object->Hint());
  }
}

// A dynamic_cast would accept derived classes as well; these helpers compare the class itself. A
// null pointer gives false, so the caller of IsExactly needs no check of its own.
TEST(CncBaseTest, ExactClassNeverAcceptsADerivedClass) {
  const TCncExG00 rapid(kPoint, kEnd);
  const TCncExG02 arc(kPoint, kEnd, kPoint);
  const TCncExG01 feed(kPoint, kEnd);
  EXPECT_FALSE(IsExactly<TCncExG01>(&rapid));
  EXPECT_FALSE(IsExactly<TCncExG00>(&arc));
  EXPECT_TRUE(IsExactly<TCncExG01>(&feed));
  EXPECT_FALSE(IsExactly<TCncExG01>(nullptr));
  EXPECT_EQ(ExactCast<TCncExG01>(&rapid), nullptr);
  EXPECT_EQ(ExactCast<TCncExG02>(&arc), &arc);
}

TEST(CncBaseTest, NewObjectDefaults) {
  const TCncBase object(12, 3, "Geometry");
  EXPECT_EQ(object.mN, 12);
  EXPECT_EQ(object.mPL, 3);
  EXPECT_EQ(object.Hint(), "Geometry");
  // A new object has the ID -1, while a copy gets 0.
  EXPECT_EQ(object.ObjectID(), -1);
  EXPECT_EQ(object.mFlags, 0);
  EXPECT_EQ(object.mCommandLen, 2);
  EXPECT_EQ(object.mAnimationObj, nullptr);
  EXPECT_EQ(object.LocalFlag, 0);
  EXPECT_EQ(object.mP1, nullptr);
  EXPECT_EQ(object.mP2, nullptr);
}

// The limit counts UTF-8 characters, not bytes. Forty a-umlauts take 80 bytes and are cut to 30
// characters, 60 bytes; 29 letters and one umlaut are 31 bytes and stay whole. A cut at byte 30
// would split that last character.
TEST(CncBaseTest, HintKeepsThirtyCharactersWithoutSplittingOne) {
  const std::string forty(40, 'x');
  EXPECT_EQ(TCncBase(0, 0, forty).Hint(), std::string(30, 'x'));
  EXPECT_EQ(TCncBase(0, 0, std::string(30, 'y')).Hint(), std::string(30, 'y'));

  std::string umlauts;
  for (int i = 0; i < 40; ++i) {
    umlauts += "\xC3\xA4";  // a-umlaut, two bytes
  }
  EXPECT_EQ(TCncBase(0, 0, umlauts).Hint(), umlauts.substr(0, 60));
  // A two-byte character after 29 single ones is kept whole.
  EXPECT_EQ(TCncBase(0, 0, std::string(29, 'z') + "\xC3\xA4" + "tail").Hint(),
            std::string(29, 'z') + "\xC3\xA4");
}

TEST(CncBaseTest, SetStateChangesOnlyTheGivenBits) {
  TCncBase object(0, 0, "");
  // Bit 128 is set beside the named flag to show that SetState leaves alone the bits it was not
  // asked about.
  object.mFlags = sfIgnoreCAM | 128;
  object.SetState(sfBreakpoint, true);
  EXPECT_EQ(object.mFlags, sfIgnoreCAM | 128 | sfBreakpoint);
  object.SetState(sfBreakpoint, false);
  EXPECT_EQ(object.mFlags, sfIgnoreCAM | 128);
}

// A copy takes over the numbers, hint, flags, command length and the class's own value. ObjectID
// and LocalFlag become 0 and the drawing pointer null. The point is duplicated, so changing the
// source's x to 100 later leaves the copy at 1.
TEST(CncBaseTest, CopyFollowsTheModelsRules) {
  int element = 0;  // stands for a drawing element; only its address is kept
  TCncW0 source(7, 9, "Set W03", TCVector(1, 2, 3, 4), 3);
  source.mFlags = sfBreakpoint;
  source.LocalFlag = 5;
  source.mCommandLen = 9;
  // The address is that of a local int, so neither the class nor its destructor may follow or free
  // it: the pointer is not owned.
  source.mAnimationObj = reinterpret_cast<view::TGraphBase*>(&element);

  auto copy = std::make_unique<TCncW0>(&source);
  EXPECT_EQ(copy->Number(), 3);
  EXPECT_EQ(copy->mN, 7);
  EXPECT_EQ(copy->mPL, 9);
  EXPECT_EQ(copy->Hint(), "Set W03");
  EXPECT_EQ(copy->mFlags, sfBreakpoint);
  EXPECT_EQ(copy->mCommandLen, 9);
  EXPECT_EQ(copy->ObjectID(), 0);
  EXPECT_EQ(copy->mAnimationObj, nullptr);
  EXPECT_EQ(copy->LocalFlag, 0);
  EXPECT_EQ(copy->mP2, nullptr);
  ASSERT_NE(copy->mP1, nullptr);
  EXPECT_NE(copy->mP1.get(), source.mP1.get());

  const auto viaClone = source.clone();
  EXPECT_EQ(ExactCast<TCncW0>(viaClone.get())->Number(), 3);

  source.mP1->SetItem(0, 100);
  EXPECT_EQ(copy->mP1->x(), 1);
}

TEST(CncBaseTest, CopyOfNothingIsRefused) {
  EXPECT_THAT([] { TCncG copy(static_cast<const TCncG*>(nullptr)); },
              ThrowsMessage<platform::Exception>(StrEq("Instance is nil")));
  EXPECT_THAT([] { TCncBase copy(static_cast<const TCncBase*>(nullptr)); },
              ThrowsMessage<platform::Exception>(StrEq("Instance is nil")));
  EXPECT_THAT([] { TCncZylinder copy(static_cast<const TCncZylinder*>(nullptr)); },
              ThrowsMessage<platform::Exception>(StrEq("Instance not Initialized")));
}

// Indexes 0 to 3 stand for x, y, z and a, and the value replaces the component in both points
// rather than being added. Setz is the same edit with index 2.
TEST(CncBaseTest, SetIdxValSetsBothPointsAndRefusesOtherIndexes) {
  TCncExG01 move(TCVector(1, 2, 3, 4), TCVector(5, 6, 7, 8));
  move.SetIdxVal(3, -1);
  EXPECT_EQ(move.mP1->a(), -1);
  EXPECT_EQ(move.mP2->a(), -1);
  move.Setz(9);
  EXPECT_EQ(move.mP1->z(), 9);
  EXPECT_EQ(move.mP2->z(), 9);
  for (int index : {4, -1}) {
    EXPECT_THAT([&] { move.SetIdxVal(index, 0); },
                ThrowsMessage<platform::Exception>(StrEq("Vector index out of bounds")));
  }
  TCncG word(0, 0, "", 1);  // no points: nothing to set, nothing to fail
  word.Seta(3);
  EXPECT_EQ(word.mP1, nullptr);
}

TEST(CncBaseTest, AddOfsMovesThePointsThatExist) {
  TCncG92 word(0, 0, "", 92, 1, TCVector(1, 1, 1, 1));
  word.AddOfs(TCVector(1, 2, 3, 4));
  EXPECT_EQ(word.mP1->Distance(TCVector(2, 3, 4, 5)), 0);
  EXPECT_EQ(word.mP2, nullptr);
}

// The angle runs in degrees from P1 to P2, counter-clockwise from the x axis, with negative
// results raised by 360: (1, -1) gives -45 and so 315. A vertical move is 90 if dy is positive and
// 270 otherwise, which is why a move without length gives 270.
TEST(CncBaseTest, CalcPhiXY) {
  struct Case {
    double x, y, expected;
  } cases[] = {
      {0, 0, 270},   {-1, -1, 225}, {0, 5, 90},      {1, 0, 0}, {1, 1, 45},
      {1, -1, 315},  {-1, 0, 180},  {5e-7, -3, 270},  // |dx| below 1e-6 counts as vertical
      {1, -5e-7, 0},  // a dy inside the dead band stays just below 0, not near 360
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const TCncExG01 move(TCVector(1, 1, 0, 0), TCVector(1 + c.x, 1 + c.y, 0, 0));
    EXPECT_NEAR(move.CalcPhiXY(), c.expected, 1e-4);
  }
}

// One object has no points and the other just the first, so a check of P1 alone would not do. The
// feed is 1, which rules out a zero feed as the reason for the exception.
TEST(CncBaseTest, OperationsOnMissingPointsRaiseInsteadOfCrashing) {
  const TCncG word(0, 0, "", 1);
  const TCncW0 zero(0, 0, "", kPoint, 1);  // P1 only
  for (const TCncBase* object :
       {static_cast<const TCncBase*>(&word), static_cast<const TCncBase*>(&zero)}) {
    EXPECT_THAT([&] { object->CalcPhiXY(); },
                ThrowsMessage<platform::Exception>(StrEq("Vector not initialized")));
    EXPECT_THAT([&] { object->ExecutionTime(1); },
                ThrowsMessage<platform::Exception>(StrEq("Vector not initialized")));
  }
}

TEST(CncBaseTest, ExecutionTimeOfTheBaseIsTheDistance) {
  TCncBase object(0, 0, "");
  object.mP1 = std::make_unique<TCVector>(0, 0, 0, 0);
  object.mP2 = std::make_unique<TCVector>(3, 4, 0, 0);
  // The base ignores the feed: 3 and 4 give the distance 5, not 5 / 7.
  EXPECT_DOUBLE_EQ(object.ExecutionTime(7), 5);
  EXPECT_EQ(object.GetCommandStr(), "Idx: 0 N00000  TCncBase");
}

}  // namespace
}  // namespace nelvo::core
