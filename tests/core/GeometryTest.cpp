/*
 * Exercises the contour node: how it is built, how its moves are joined and queried, and who owns
 * them. A contour keeps its programmed moves in mGeoList and its tool path in mPathList, and most
 * operations touch only the first. An uncompensated contour lets both lists own the same straight
 * moves, which have to be unshared before the program side changes. The tests keep raw pointers to
 * appended nodes to tell the same object from an equal copy, so those pointers are good only while
 * some list or returned owner holds the node.
 */
#include "core/Geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "tests/core/NodeTestSupport.h"

namespace nelvo::core {
namespace {

using test::Append;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

// Exact comparison without a tolerance, so a point that was merely close and not snapped fails.
bool SamePoint(const TCVector& point, const TCVector& expected) {
  return point.Distance(expected) == 0;
}

TEST(GeometryTest, ConstructionSetsModeToolAndSnapDistance) {
  const TGeometry contour(12, 3, 42, 7);
  EXPECT_EQ(contour.Hint(), "Geometry");
  EXPECT_EQ(contour.mGMode, 42);
  EXPECT_EQ(contour.mToolNo, 7);
  EXPECT_EQ(contour.mMaxPointDistance, TGeometry::stdMaxPointDistance);
  EXPECT_EQ(contour.mMaxPointDistance, 0.1);
  EXPECT_EQ(contour.mP1, nullptr);
  EXPECT_EQ(contour.Count(), 0);

  const TCncShape shape(1, 2, 40, 0);
  EXPECT_EQ(shape.Hint(), "Geometry");
  EXPECT_EQ(shape.kind(), TCncKind::Shape);

  const TCVector reference(1, 2, 3, 4);
  // The flat shape gets no G mode or tool from the caller; the checks below expect it to set 40
  // and 1 itself.
  const TCncFlatShape flat(1, 2, reference, 2.5);
  EXPECT_EQ(flat.mGMode, 40);
  EXPECT_EQ(flat.mToolNo, 1);
  EXPECT_EQ(flat.mThickness, 2.5);
  EXPECT_EQ(flat.mL, 0);
  EXPECT_EQ(flat.mB, 0);
  EXPECT_EQ(flat.mR, 0);
  ASSERT_NE(flat.mP1, nullptr);
  // A different address with equal coordinates means the shape holds a copy, so the caller's point
  // need not outlive it.
  EXPECT_NE(flat.mP1.get(), &reference);
  EXPECT_TRUE(SamePoint(*flat.mP1, reference));
  EXPECT_EQ(flat.mP2, nullptr);
}

// The static type picks the list: the same object counts 2 moves as a TGeometry and 1 as a
// TCncList. Passing a contour by base reference therefore changes what Count means.
TEST(GeometryTest, CountIsTheGeometryListSeenAsContourThePathListSeenAsList) {
  TGeometry contour(0, 0, 40, 1);
  Append<TCncExG01>(contour.mGeoList, TCVector(0, 0, 0), TCVector(1, 0, 0));
  Append<TCncExG01>(contour.mGeoList, TCVector(1, 0, 0), TCVector(2, 0, 0));
  Append<TCncExG01>(contour.mPathList, TCVector(0, 1, 0), TCVector(2, 1, 0));
  EXPECT_EQ(contour.Count(), 2);
  EXPECT_EQ(static_cast<const TCncList&>(contour).Count(), 1);
}

// The gap under test lies between firstEnd and secondStart; snapped tells whether the second move
// is expected to start at firstEnd afterwards.
struct SnapCase {
  const char* name;
  TCVector firstEnd;
  TCVector secondStart;
  bool snapped;
};

// The default limit of 0.1 applies to x and y separately and includes the limit itself. A gap of
// 0.1 in both axes still snaps although its diagonal is about 0.14, while 0.11 in x alone does
// not.
TEST(GeometryTest, ConnectPointsSnapsSmallGapsOnly) {
  const std::vector<SnapCase> cases = {
      {"gap of 0.05 in y", TCVector(10, 0.05, -1, 7), TCVector(10, 0, -2, 0), true},
      {"gap of 0.2 in y", TCVector(10, 0.2, -1, 7), TCVector(10, 0, -2, 0), false},
      {"gap of 0.1 in x and y", TCVector(10.1, 0.1, 0, 0), TCVector(10, 0, 0, 0), true},
      {"gap of 0.11 in x", TCVector(10.11, 0, 0, 0), TCVector(10, 0, 0, 0), false},
      // Only x and y decide; z and a follow the earlier end.
      {"gap only in z", TCVector(10, 0, 5, 0), TCVector(10, 0, 0, 0), true},
  };
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.name);
    TGeometry contour(0, 0, 41, 1);
    auto* first = Append<TCncExG01>(contour.mGeoList, TCVector(0, -50, 0), c.firstEnd);
    auto* second = Append<TCncExG01>(contour.mGeoList, c.secondStart, TCVector(20, 50, 0));
    EXPECT_EQ(contour.ConnectPoints(), 0);
    EXPECT_TRUE(SamePoint(*second->mP1, c.snapped ? c.firstEnd : c.secondStart));
    // Snapping copies coordinates into the second move's own point. If both moves held one point,
    // changing one end later would drag the other along.
    EXPECT_NE(second->mP1.get(), first->mP2.get());
    // End points never move, and the far-apart ends stay open.
    EXPECT_TRUE(SamePoint(*first->mP2, c.firstEnd));
    EXPECT_TRUE(SamePoint(*first->mP1, TCVector(0, -50, 0)));
    EXPECT_TRUE(SamePoint(*second->mP2, TCVector(20, 50, 0)));
  }
}

TEST(GeometryTest, ConnectPointsJoinsMotionsAcrossOtherMembersAndClosesTheEnds) {
  TGeometry contour(0, 0, 41, 1);
  // The wider limit lets both gaps below close: 10.4 to 10 between rapid and arc, and 0.3 in x and
  // y between the arc's end and the rapid's start.
  contour.mMaxPointDistance = 0.5;
  auto* rapid = Append<TCncExG00>(contour.mGeoList, TCVector(0.3, 0.3, 0), TCVector(10, 0, 0));
  Append<TCncF>(contour.mGeoList, 0, 0, "", 100);
  // This member lies between the two motions but takes no part, so the arc joins the rapid's end
  // and these points stay where they are.
  auto* aux = Append<TCncExG01Aux>(contour.mGeoList, TCVector(9, 9, 9), TCVector(8, 8, 8));
  auto* arc = Append<TCncExG02>(contour.mGeoList, TCVector(10.4, 0, 0), TCVector(0, 0, 0),
                                TCVector(5, 0, 0));
  EXPECT_EQ(contour.ConnectPoints(), 0);
  EXPECT_TRUE(SamePoint(*arc->mP1, TCVector(10, 0, 0)));
  // Only the start point is pulled over; the arc's centre keeps its place.
  EXPECT_TRUE(SamePoint(*arc->mM, TCVector(5, 0, 0)));
  // The closing step moves the first start onto the last end, not the other way round.
  EXPECT_TRUE(SamePoint(*rapid->mP1, TCVector(0, 0, 0)));
  EXPECT_TRUE(SamePoint(*aux->mP1, TCVector(9, 9, 9)));

  // One motion among other members has no neighbour to join.
  TGeometry single(0, 0, 41, 1);
  // Its two ends are 0.05 apart, within the default limit, yet a lone motion is not closed onto
  // itself.
  auto* only = Append<TCncExG01>(single.mGeoList, TCVector(0.05, 0, 0), TCVector(0, 0, 0));
  Append<TCncM>(single.mGeoList, 0, 0, "", 3);
  single.ConnectPoints();
  EXPECT_TRUE(SamePoint(*only->mP1, TCVector(0.05, 0, 0)));
}

// Both lookups give null on an empty contour. Otherwise they pass over words and cylinders, and
// only the search from the back also passes over a rapid.
TEST(GeometryTest, FirstGeoCountsALeadingRapidLastGeoSkipsATrailingOne) {
  TGeometry contour(0, 0, 41, 1);
  EXPECT_EQ(contour.GetFirstGeo(), nullptr);
  EXPECT_EQ(contour.GetLastGeo(), nullptr);

  Append<TCncF>(contour.mGeoList, 0, 0, "", 100);
  auto* rapid = Append<TCncExG00>(contour.mGeoList, TCVector(0, 0, 5), TCVector(0, 0, 0));
  Append<TCncExG01>(contour.mGeoList, TCVector(0, 0, 0), TCVector(10, 0, 0));
  auto* last = Append<TCncExG03>(contour.mGeoList, TCVector(10, 0, 0), TCVector(0, 10, 0),
                                 TCVector(0, 0, 0));
  Append<TCncExG00>(contour.mGeoList, TCVector(0, 10, 0), TCVector(0, 10, 5));
  Append<TCncZylinder>(contour.mGeoList, 0, 0, TCVector(0, 0, 0), 1, 1);
  EXPECT_EQ(contour.GetFirstGeo(), rapid);
  EXPECT_EQ(contour.GetLastGeo(), last);
}

// A shape answers the same queries from its cylinders, so the G00 and G01 moves in its list are
// ignored by first, last and closed alike.
TEST(GeometryTest, ShapeElementsAreItsHoles) {
  TCncShape shape(0, 0, 40, 1);
  auto* first = Append<TCncZylinder>(shape.mGeoList, 0, 0, TCVector(1, 1, 0), 1, 2);
  Append<TCncExG01>(shape.mGeoList, TCVector(0, 0, 0), TCVector(10, 0, 0));
  auto* last = Append<TCncZylinder>(shape.mGeoList, 0, 0, TCVector(1, 1, 0), 1, 2);
  Append<TCncExG00>(shape.mGeoList, TCVector(10, 0, 0), TCVector(0, 0, 0));
  EXPECT_EQ(shape.GetFirstGeo(), first);
  EXPECT_EQ(shape.GetLastGeo(), last);
  // Two holes at one place close the shape; the moves between do not count.
  EXPECT_TRUE(shape.Closed());
}

// Each pair in moves is the start and end of one G01, appended in the order given.
struct ClosedCase {
  const char* name;
  std::vector<std::pair<TCVector, TCVector>> moves;
  bool closed;
};

// Closing needs at least two moves and allows 0.01 in x and in y, each taken alone, with z
// ignored. An end at (0.01, -0.01, 3) closes on the origin, although it is about 0.014 away in the
// plane; 0.011 in y does not.
TEST(GeometryTest, ClosedComparesTheFirstStartWithTheLastEnd) {
  const TCVector o(0, 0, 0);
  const std::vector<ClosedCase> cases = {
      {"no moves", {}, false},
      {"one move whose ends meet", {{o, o}}, false},
      {"square", {{o, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}, {{10, 10, 0}, o}}, true},
      {"open", {{o, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}}, false},
      {"ends 0.01 apart, other z", {{o, {10, 0, 0}}, {{10, 0, 0}, {0.01, -0.01, 3}}}, true},
      {"ends 0.011 apart", {{o, {10, 0, 0}}, {{10, 0, 0}, {0, 0.011, 0}}}, false},
  };
  for (const ClosedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TGeometry contour(0, 0, 41, 1);
    for (const auto& [from, to] : c.moves) {
      Append<TCncExG01>(contour.mGeoList, from, to);
    }
    EXPECT_EQ(contour.Closed(), c.closed);
  }
}

TEST(GeometryTest, AddTakesOverElementsAndMovesWholeLists) {
  TGeometry contour(0, 0, 41, 1);
  auto move = std::make_unique<TCncExG01>(TCVector(0, 0, 0), TCVector(1, 0, 0));
  // The raw pointer is taken before the move, because the unique_ptr is null afterwards and the
  // identity check below needs the address.
  TCncBase* first = move.get();
  EXPECT_EQ(contour.Add(std::move(move)), 0);

  TCncObjectList more;
  TCncBase* second = Append<TCncExG01>(more, TCVector(1, 0, 0), TCVector(2, 0, 0));
  TCncBase* third = Append<TCncM>(more, 0, 0, "", 3);
  // Elements change owner without being copied: the source list ends up empty, and the same
  // addresses appear behind the existing entry in their old order.
  EXPECT_EQ(contour.Add(&more), 0);
  EXPECT_TRUE(more.empty());
  ASSERT_EQ(contour.Count(), 3);
  EXPECT_EQ(contour.mGeoList[0].get(), first);
  EXPECT_EQ(contour.mGeoList[1].get(), second);
  EXPECT_EQ(contour.mGeoList[2].get(), third);

  // Its own list is already its own.
  EXPECT_EQ(contour.Add(&contour.mGeoList), 0);
  // Adding the contour's own list must neither double the three entries nor empty the list.
  EXPECT_EQ(contour.Count(), 3);
}

TEST(GeometryTest, AddRefusesMissingListsAndElementsAndKeepsTheNode) {
  TGeometry contour(0, 0, 41, 1);
  Append<TCncExG01>(contour.mGeoList, TCVector(0, 0, 0), TCVector(1, 0, 0));
  // The cast picks the list overload; a bare nullptr would fit the unique_ptr overload just as
  // well.
  EXPECT_THAT([&] { contour.Add(static_cast<TCncObjectList*>(nullptr)); },
              ThrowsMessage<platform::Exception>(StrEq("Geometry not Assinged")));
  EXPECT_THAT([&] { contour.Add(std::unique_ptr<TCncBase>()); },
              ThrowsMessage<platform::Exception>(StrEq("Element not Assinged")));

  // The valid move comes before the null one, so this shows that the list is refused as a whole.
  // Had elements been moved until the null was met, withHole[0] would be empty and the contour
  // would count 2.
  TCncObjectList withHole;
  Append<TCncExG01>(withHole, TCVector(1, 0, 0), TCVector(2, 0, 0));
  withHole.push_back(nullptr);
  EXPECT_THAT([&] { contour.Add(&withHole); },
              ThrowsMessage<platform::Exception>(StrEq("Element not Assinged")));
  EXPECT_EQ(withHole.size(), 2u);
  EXPECT_NE(withHole[0], nullptr);
  EXPECT_EQ(contour.Count(), 1);
}

// Both calls return owners, so the removed nodes stay alive as long as the caller keeps the
// result.
TEST(GeometryTest, ClearAndDeleteHandTheEntriesToTheCaller) {
  TGeometry contour(0, 0, 41, 1);
  TCncBase* first = Append<TCncExG01>(contour.mGeoList, TCVector(0, 0, 0), TCVector(1, 0, 0));
  TCncBase* second = Append<TCncExG01>(contour.mGeoList, TCVector(1, 0, 0), TCVector(2, 0, 0));
  TCncBase* third = Append<TCncExG01>(contour.mGeoList, TCVector(2, 0, 0), TCVector(3, 0, 0));
  Append<TCncExG01>(contour.mPathList, TCVector(0, 1, 0), TCVector(3, 1, 0));

  // With three entries the valid indexes are 0 to 2, so 3 is the first one past the end. A refused
  // index leaves the list untouched.
  for (const int32_t index : {3, -1}) {
    SCOPED_TRACE(index);
    EXPECT_THAT([&] { contour.Delete(index); },
                ThrowsMessage<platform::EListError>(StrEq("index in mGeoList out of bounds")));
  }
  EXPECT_EQ(contour.Count(), 3);

  const std::unique_ptr<TCncBase> removed = contour.Delete(0);
  EXPECT_EQ(removed.get(), first);
  // The entries behind the deleted one move up, so the former index 1 is now 0.
  ASSERT_EQ(contour.Count(), 2);
  EXPECT_EQ(contour.mGeoList[0].get(), second);

  const TCncObjectList cleared = contour.Clear();
  EXPECT_EQ(contour.Count(), 0);
  ASSERT_EQ(cleared.size(), 2u);
  EXPECT_EQ(cleared[0].get(), second);
  EXPECT_EQ(cleared[1].get(), third);
  // The tool path is not the contour's geometry.
  EXPECT_EQ(contour.mPathList.size(), 1u);
}

TEST(GeometryTest, OffsetMovesTheContourButNotItsToolPath) {
  TCncFlatShape shape(0, 0, TCVector(1, 1, 1, 1), 2);
  auto* line = Append<TCncExG01>(shape.mGeoList, TCVector(0, 0, 0), TCVector(1, 0, 0));
  auto* arc =
      Append<TCncExG03>(shape.mGeoList, TCVector(1, 0, 0), TCVector(0, 1, 0), TCVector(0, 0, 0));
  auto* hole = Append<TCncZylinder>(shape.mGeoList, 0, 0, TCVector(0, 0, 0), 1, 2);
  auto* path = Append<TCncExG01>(shape.mPathList, TCVector(0, 0, 0), TCVector(1, 0, 0));

  // The offset reaches the reference point, the ends of the moves and the arc's centre. The
  // cylinder and the tool path are expected to stay where they were.
  shape.AddOfs(TCVector(1, 2, 3, 0));
  EXPECT_TRUE(SamePoint(*shape.mP1, TCVector(2, 3, 4, 1)));
  EXPECT_TRUE(SamePoint(*line->mP1, TCVector(1, 2, 3)));
  EXPECT_TRUE(SamePoint(*arc->mM, TCVector(1, 2, 3)));
  EXPECT_TRUE(SamePoint(*hole->mP1, TCVector(0, 0, 0)));
  EXPECT_TRUE(SamePoint(*path->mP2, TCVector(1, 0, 0)));
}

// A contour without compensation as a load leaves it: a rapid, a feed move
// with a profile of its own, an arc and a word.
struct TUncompensated {
  TUncompensated() {
    rapid = Append<TCncExG00>(contour.mGeoList, 1, 2, TCVector(0, 0, 5), TCVector(0, 0, 0));
    line = Append<TCncExG01>(contour.mGeoList, 1, 3, TCVector(0, 0, 0), TCVector(5, 0, 0));
    // Values other than zero, so that a test can see sharing reset them.
    line->mvI = 7;
    line->LocalFlag = 3;
    arc = Append<TCncExG03>(contour.mGeoList, TCVector(5, 0, 0), TCVector(0, 5, 0),
                            TCVector(0, 0, 0));
    Append<TCncF>(contour.mGeoList, 1, 4, "F", 300);
    // Runs after the members are appended, because a call shares what the list holds at that
    // moment.
    contour.SharePathWithProgram();
  }
  // The contour owns the nodes; the pointers below only watch them.
  TGeometry contour{1, 1, 40, 1};
  TCncExG00* rapid;
  TCncExG01* line;
  TCncExG03* arc;
};

// The rapid and the feed move are the same objects in both lists, whereas the arc gets a node of
// its own in the path. Positions still match one to one.
TEST(GeometryTest, AnUncompensatedPathSharesItsStraightMovesWithTheProgram) {
  TUncompensated u;
  const TCncObjectList& path = u.contour.mPathList;
  ASSERT_EQ(path.size(), 4u);
  EXPECT_EQ(path[0].get(), u.rapid);
  EXPECT_EQ(path[1].get(), u.line);
  EXPECT_NE(path[2].get(), u.arc);
  EXPECT_EQ(path[3]->kind(), TCncKind::F);
  // The shared move is what a copy would have been.
  EXPECT_EQ(u.line->ObjectID(), 0);
  EXPECT_EQ(u.line->LocalFlag, 0);
  EXPECT_EQ(u.line->mvI, 0);
  EXPECT_TRUE(u.line->Shared());

  // Either owner may let go first; the other keeps the move whole.
  u.contour.mPathList.erase(u.contour.mPathList.begin());
  // With the path's hold gone, the program is the rapid's only owner and its points are still
  // intact.
  EXPECT_FALSE(u.rapid->Shared());
  EXPECT_TRUE(SamePoint(*u.rapid->mP1, TCVector(0, 0, 5)));
  u.contour.mGeoList.erase(u.contour.mGeoList.begin() + 1);
  // The path lost its first entry above, so index 0 is now the feed move, which the program has
  // just let go.
  EXPECT_TRUE(SamePoint(*path[0]->mP2, TCVector(5, 0, 0)));
}

// One bent move leaves the sharing of the others as it was.
TEST(GeometryTest, UnsharingOneMoveCopiesOnlyThatOne) {
  TUncompensated u;
  const std::string written = u.contour.mGeoList[1]->GetCommandStr();
  u.contour.UnshareMove(*u.arc);  // not shared: nothing to do
  u.contour.UnshareMove(*u.line);
  // The path keeps the original object and the program receives the copy, so a pointer taken
  // before unsharing now refers to the path's move.
  EXPECT_EQ(u.contour.mPathList[1].get(), u.line);
  EXPECT_NE(u.contour.mGeoList[1].get(), u.line);
  EXPECT_FALSE(u.line->Shared());
  EXPECT_TRUE(u.rapid->Shared());
  EXPECT_EQ(u.contour.mGeoList[0].get(), u.rapid);
  // Bending the path's move must not show in the program's copy, whose text was recorded before
  // the split.
  u.line->mP2->x() = 9;
  EXPECT_EQ(u.contour.mGeoList[1]->GetCommandStr(), written);
}

// A load shares each move as it adds it; a later call shares only what came
// since, so the path holds every member once and in the program's order.
TEST(GeometryTest, ASharedPathFollowsItsProgramMemberByMember) {
  TUncompensated u;
  // A fifth member after the first four were shared. The first call below adds just this one and
  // the second finds nothing new, so the path ends at five entries, not nine or more.
  auto* next = Append<TCncExG01>(u.contour.mGeoList, 1, 5, TCVector(0, 5, 0), TCVector(0, 9, 0));
  u.contour.SharePathWithProgram();
  u.contour.SharePathWithProgram();
  const TCncObjectList& path = u.contour.mPathList;
  ASSERT_EQ(path.size(), u.contour.mGeoList.size());
  EXPECT_EQ(path[1].get(), u.line);
  EXPECT_EQ(path[3]->kind(), TCncKind::F);
  EXPECT_EQ(path[4].get(), next);
  EXPECT_TRUE(next->Shared());
}

TEST(GeometryTest, UnsharingLeavesThePathItsMovesAndTheProgramCopies) {
  // Compares the program by its written commands, since unsharing replaces nodes and addresses
  // would differ.
  const auto program = [](const TGeometry& contour) {
    std::vector<std::string> lines;
    for (const auto& member : contour.mGeoList) {
      lines.push_back(member->GetCommandStr());
    }
    return lines;
  };
  TUncompensated u;
  const std::vector<std::string> before = program(u.contour);
  u.contour.UnsharePath();
  EXPECT_EQ(u.contour.mPathList[1].get(), u.line);
  EXPECT_NE(u.contour.mGeoList[1].get(), u.line);
  EXPECT_FALSE(u.line->Shared());
  u.line->mP2->x() = 9;
  EXPECT_EQ(program(u.contour), before);

  // Whatever changes or hands out the program's moves unshares first.
  const std::function<void(TGeometry&)> changes[] = {
      [](TGeometry& contour) { contour.AddOfs(TCVector(1, 1, 1, 0)); },
      [](TGeometry& contour) { contour.ConnectPoints(); },
      [](TGeometry& contour) { contour.Clear(); },
      [](TGeometry& contour) { contour.Delete(0); },
  };
  // Each change needs a fresh contour, as the one before has already ended the sharing. The
  // watched pointers stay valid even after Clear and Delete, because the path still owns those
  // moves.
  for (const auto& change : changes) {
    TUncompensated fresh;
    change(fresh.contour);
    EXPECT_FALSE(fresh.rapid->Shared());
    EXPECT_FALSE(fresh.line->Shared());
    // The path's feed move still starts at the origin, even after the offset was applied to the
    // program.
    EXPECT_TRUE(SamePoint(*fresh.contour.mPathList[1]->mP1, TCVector(0, 0, 0)));
  }
}

}  // namespace
}  // namespace nelvo::core
