/*
 * Checks the list nodes: objects that own further objects in mPathList and, for contours, in
 * mGeoList as well. A table of factories builds the node classes with filled lists, so that naming
 * and cloning can be checked in the same way for each. The other tests mostly put members into one
 * node with Append, which returns a plain pointer while the list keeps ownership, and then ask
 * which members the node finds, moves or frees.
 */
#include "core/CncList.h"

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
#include "tests/core/NodeTestSupport.h"

namespace nelvo::core {
namespace {

using test::Append;

struct NodeCase {
  const char* name;
  TCncKind kind;
  std::function<std::unique_ptr<TCncList>()> make;
};

// Every node class, built with one member in each of its lists.
std::vector<NodeCase> EveryNode() {
  // Fills a node so that a clone shows what it keeps and what it drops. The dynamic_cast reaches
  // TGeometry and the classes derived from it, which have the second list.
  const auto filled = [](std::unique_ptr<TCncList> node) {
    Append<TCncExG01>(node->mPathList, TCVector(0, 0, 0), TCVector(1, 0, 0));
    if (auto* contour = dynamic_cast<TGeometry*>(node.get())) {
      Append<TCncExG01>(contour->mGeoList, TCVector(0, 0, 0), TCVector(1, 0, 0));
      contour->mMaxPointDistance = 0.25;
    }
    node->mP1 = std::make_unique<TCVector>(1, 2, 3, 4);
    return node;
  };
  // The factories capture filled by value because they are called after this function has
  // returned.
  return {
      {"TCncList", TCncKind::List,
       [=] { return filled(std::make_unique<TCncList>(12, 3, "Sequence")); }},
      {"TToolChange", TCncKind::ToolChange,
       [=] { return filled(std::make_unique<TToolChange>(12, 3, 5)); }},
      {"TAutoToolMeasurement", TCncKind::AutoToolMeasurement,
       [=] { return filled(std::make_unique<TAutoToolMeasurement>(12, 3, 99)); }},
      {"TR0Move", TCncKind::R0Move, [=] { return filled(std::make_unique<TR0Move>(12, 3, 0)); }},
      {"TGeometry", TCncKind::Geometry,
       [=] { return filled(std::make_unique<TGeometry>(12, 3, 41, 7)); }},
      {"TCncShape", TCncKind::Shape,
       [=] { return filled(std::make_unique<TCncShape>(12, 3, 40, 1)); }},
      {"TCncFlatShape", TCncKind::FlatShape,
       [=] {
         auto shape = std::make_unique<TCncFlatShape>(12, 3, TCVector(1, 2, 3, 4), 2.5);
         shape->mL = 30;
         return filled(std::move(shape));
       }},
  };
}

TEST(CncListTest, EveryNodeNamesItselfAndListsWithTheBaseText) {
  for (const NodeCase& c : EveryNode()) {
    SCOPED_TRACE(c.name);
    const auto node = c.make();
    EXPECT_EQ(node->kind(), c.kind);
    EXPECT_EQ(node->className(), c.name);
    // The nodes are built with 12 and 3; the text prints the second as Idx and the first after N,
    // padded to five digits.
    EXPECT_EQ(node->GetCommandStr(), std::string("Idx: 3 N00012  ") + c.name);
    EXPECT_EQ(node->mGetCommandLen(), 0);
  }
}

// A clone takes the base part, with its own copy of the point, but no members, and the tool
// number, mode and thickness fall back to 0. mMaxPointDistance is an exception and keeps 0.25.
TEST(CncListTest, CloneKeepsTheClassAndBasePartButNoMembers) {
  for (const NodeCase& c : EveryNode()) {
    SCOPED_TRACE(c.name);
    const auto node = c.make();
    node->mFlags = sfBreakpoint;
    const auto copy = node->clone();
    ASSERT_EQ(copy->kind(), c.kind);
    EXPECT_EQ(copy->mN, 12);
    EXPECT_EQ(copy->mPL, 3);
    EXPECT_EQ(copy->Hint(), node->Hint());
    EXPECT_EQ(copy->mFlags, sfBreakpoint);
    EXPECT_EQ(copy->ObjectID(), 0);
    ASSERT_NE(copy->mP1, nullptr);
    EXPECT_NE(copy->mP1.get(), node->mP1.get());
    EXPECT_EQ(copy->mP1->Distance(node->mP1.get()), 0);

    const auto& list = static_cast<const TCncList&>(*copy);
    EXPECT_TRUE(list.mPathList.empty());
    if (const auto* toolChange = dynamic_cast<const TToolChange*>(copy.get())) {
      EXPECT_EQ(toolChange->mToolNumber, 0);
    }
    if (const auto* contour = dynamic_cast<const TGeometry*>(copy.get())) {
      EXPECT_TRUE(contour->mGeoList.empty());
      EXPECT_EQ(contour->mGMode, 0);
      EXPECT_EQ(contour->mToolNo, 0);
      EXPECT_EQ(contour->mMaxPointDistance, 0.25);
    }
    if (const auto* flat = dynamic_cast<const TCncFlatShape*>(copy.get())) {
      EXPECT_EQ(flat->mL, 0);
      EXPECT_EQ(flat->mThickness, 0);
    }
  }
  EXPECT_THROW(TCncList(static_cast<const TCncList*>(nullptr)), platform::Exception);
}

// The filter goes by exact class, so the rapid at the front and the four members behind the arc
// are passed over. Count still includes them: 7 members, 2 of them path elements. With a single
// match the first and the last are the same object.
TEST(CncListTest, PathElementsAreExactlyFeedMovesAndArcs) {
  TCncList node(0, 0, "");
  EXPECT_EQ(node.GetFirstPathElement(), nullptr);
  EXPECT_EQ(node.GetLastPathElement(), nullptr);

  Append<TCncExG00>(node.mPathList, TCVector(0, 0, 0), TCVector(1, 0, 0));
  auto* feed = Append<TCncExG01>(node.mPathList, TCVector(1, 0, 0), TCVector(2, 0, 0));
  EXPECT_EQ(node.GetFirstPathElement(), feed);
  EXPECT_EQ(node.GetLastPathElement(), feed);

  // Neither a hole, an auxiliary move, a word nor a rapid counts, although
  // each of them is a TCncExG01 or sits among the moves.
  auto* arc =
      Append<TCncExG03>(node.mPathList, TCVector(2, 0, 0), TCVector(0, 2, 0), TCVector(0, 0, 0));
  Append<TCncZylinder>(node.mPathList, 0, 0, TCVector(0, 0, 0), 1, 2);
  Append<TCncExG01Aux>(node.mPathList, TCVector(0, 0, 0), TCVector(1, 1, 1));
  Append<TCncF>(node.mPathList, 0, 0, "", 100);
  Append<TCncExG00>(node.mPathList, TCVector(0, 2, 0), TCVector(0, 0, 0));
  EXPECT_EQ(node.GetFirstPathElement(), feed);
  EXPECT_EQ(node.GetLastPathElement(), arc);
  EXPECT_EQ(node.Count(), 7);
}

// The hint is the same fixed text for all three classes, so it is the kind that tells them apart.
TEST(CncListTest, ToolChangeFamilyBuildsItsOwnKindWithTheToolChangeHint) {
  const TToolChange change(4, 5, 3);
  const TAutoToolMeasurement measurement(4, 5, 99);
  const TR0Move reference(4, 5, 0);
  for (const TToolChange* node : {&change, static_cast<const TToolChange*>(&measurement),
                                  static_cast<const TToolChange*>(&reference)}) {
    EXPECT_EQ(node->Hint(), "Tool change");
    EXPECT_EQ(node->mN, 4);
    EXPECT_EQ(node->mPL, 5);
    EXPECT_EQ(node->mP1, nullptr);
    EXPECT_TRUE(node->mPathList.empty());
  }
  EXPECT_EQ(change.mToolNumber, 3);
  EXPECT_EQ(measurement.mToolNumber, 99);
  EXPECT_EQ(measurement.kind(), TCncKind::AutoToolMeasurement);
  EXPECT_EQ(reference.kind(), TCncKind::R0Move);
}

// The list begins and ends with an arc and has an auxiliary move near the end, so a looser filter
// would return the wrong member. Rapids count here, whereas GetFirstPathElement would skip this
// one.
TEST(CncListTest, ToolChangeGeoIsTheFirstAndLastStraightMove) {
  TToolChange change(0, 0, 1);
  EXPECT_EQ(change.GetFirstGeo(), nullptr);
  EXPECT_EQ(change.GetLastGeo(), nullptr);

  Append<TCncExG02>(change.mPathList, TCVector(1, 0, 0), TCVector(0, 1, 0), TCVector(0, 0, 0));
  auto* rapid = Append<TCncExG00>(change.mPathList, TCVector(0, 1, 0), TCVector(0, 1, 9));
  Append<TCncM>(change.mPathList, 0, 0, "", 6);
  auto* feed = Append<TCncExG01>(change.mPathList, TCVector(0, 1, 9), TCVector(0, 1, 5));
  Append<TCncExG00Aux>(change.mPathList, TCVector(0, 0, 0), TCVector(1, 0, 0));
  Append<TCncExG03>(change.mPathList, TCVector(1, 0, 0), TCVector(0, 1, 0), TCVector(0, 0, 0));
  // Arcs are no straight moves here, unlike in a contour.
  EXPECT_EQ(change.GetFirstGeo(), rapid);
  EXPECT_EQ(change.GetLastGeo(), feed);
}

// The node's own point goes from (1, 1, 1, 1) to (11, 21, 31, 41), and the rapid and the arc shift
// by the same offset, centre included. The auxiliary move and the TCncW0 word keep their values
// although they sit in the same list.
TEST(CncListTest, ToolChangeOffsetMovesItsPointsAndItsMotionsOnly) {
  TToolChange change(0, 0, 1);
  change.mP1 = std::make_unique<TCVector>(1, 1, 1, 1);
  auto* rapid = Append<TCncExG00>(change.mPathList, TCVector(0, 0, 0), TCVector(1, 0, 0));
  auto* arc =
      Append<TCncExG02>(change.mPathList, TCVector(1, 0, 0), TCVector(0, 1, 0), TCVector(0, 0, 0));
  auto* aux = Append<TCncExG01Aux>(change.mPathList, TCVector(0, 0, 0), TCVector(1, 0, 0));
  auto* zero = Append<TCncW0>(change.mPathList, 0, 0, "", TCVector(5, 5, 5, 5), 1);

  change.AddOfs(TCVector(10, 20, 30, 40));
  EXPECT_EQ(change.mP1->Distance(TCVector(11, 21, 31, 41)), 0);
  EXPECT_EQ(change.mP2, nullptr);
  EXPECT_EQ(rapid->mP2->Distance(TCVector(11, 20, 30, 40)), 0);
  EXPECT_EQ(arc->mM->Distance(TCVector(10, 20, 30, 40)), 0);
  EXPECT_EQ(aux->mP2->Distance(TCVector(1, 0, 0)), 0);
  EXPECT_EQ(zero->mP1->Distance(TCVector(5, 5, 5, 5)), 0);
}

// Counts its own destructions, so a test sees every member freed once.
class CountedMove : public TCncExG01 {
public:
  // The move keeps a reference to the counter, so the counter must outlive it.
  explicit CountedMove(int& freed)
      : TCncExG01(TCVector(0, 0, 0), TCVector(1, 1, 0)), mFreed(freed) {}
  // This is reached through the virtual destructor of the base when a list frees the member by a
  // base pointer.
  ~CountedMove() override { ++mFreed; }

private:
  int& mFreed;
};

// Six moves sit directly in the contour, one in the nested tool change and two in the flat shape:
// 6 + 1 + 2 = 9. A lower count means a member was leaked, a higher one that it was freed twice.
// The inner block ends the contour's life before the count is read.
TEST(CncListTest, FreeingAFullContourFreesEveryMemberOnce) {
  int freed = 0;
  {
    TGeometry contour(1, 1, 41, 2);
    contour.mP1 = std::make_unique<TCVector>(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
      Append<CountedMove>(contour.mGeoList, freed);
      Append<CountedMove>(contour.mPathList, freed);
    }
    auto* arc = Append<TCncExG02>(contour.mPathList, TCVector(10, 0, 0), TCVector(10, 0, 0),
                                  TCVector(0, 0, 0));
    // Splitting the full circle gives the arc a chord list of its own, which has to be freed along
    // with it.
    arc->CalcPoly();
    Append<TCncZylinder>(contour.mGeoList, 0, 0, TCVector(0, 0, 0), 1, 2);
    // A node among the members owns its own members in turn.
    auto* inner = Append<TToolChange>(contour.mPathList, 0, 0, 3);
    Append<CountedMove>(inner->mPathList, freed);
    auto* shape = Append<TCncFlatShape>(contour.mGeoList, 0, 0, TCVector(1, 2, 3), 4);
    Append<CountedMove>(shape->mGeoList, freed);
    Append<CountedMove>(shape->mPathList, freed);
  }
  EXPECT_EQ(freed, 9);
}

}  // namespace
}  // namespace nelvo::core
