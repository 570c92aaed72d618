/*
 * Tests the contour operation from the selected drawing elements to its toolpath, along with the
 * list functions that order, orient and classify a chain. A test selects elements in the fixture's
 * Cad, hands the selection to SetGeometry, which empties it, and then reads WorkingElements,
 * PathList and ShapeList. Some tests call Process themselves; others rely on the setters, which
 * recalculate on their own. When the calculation fails, the operation does not throw: it leaves
 * the lists empty and puts the reason in InfoText.
 */
#include "modeller/Contour.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "modeller/ContourPath.h"
#include "platform/BinaryStream.h"
#include "tests/modeller/CamFixture.h"
#include "view/GBMoves.h"

namespace nelvo::modeller::test {
namespace {

using ContourTest = CamFixture;

// Joins the points in order with straight moves. With close, the modulo makes the last side return
// to the first point; without it there is one side fewer than points. An open list needs at least
// one point, since 0 - 1 would wrap round in size_t.
TElementList Lines(const std::vector<std::pair<double, double>>& pts, bool close = true) {
  TElementList list;
  const size_t n = close ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    const auto& a = pts[i];
    const auto& b = pts[(i + 1) % pts.size()];
    list.push_back(std::make_unique<view::TGBExG01>(a.first, a.second, 0, b.first, b.second, 0,
                                                    nullptr, nullptr));
  }
  return list;
}

TEST_F(ContourTest, TriangleSelectedInAnyOrderIsTakenWholeAndClosed) {
  std::vector<view::TGraphBase*> sides = Polygon({{0, 0}, {10, 0}, {5, 8}});
  std::vector<std::vector<size_t>> orders = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {2, 1, 0}};
  for (const auto& order : orders) {
    // Selected afresh on each round, because SetGeometry takes the elements out of the selection.
    Select({sides[order[0]], sides[order[1]], sides[order[2]]});
    TContour contour(View.get(), &Cad, &Tools);
    contour.SetGeometry(&Cad.SelectList, 0.001);
    EXPECT_TRUE(Cad.SelectList.empty());
    EXPECT_EQ(contour.GeometryList().size(), 3u);
    contour.Process();
    ASSERT_EQ(contour.WorkingElements().size(), 3u);
    const auto& w = contour.WorkingElements();
    // The working elements must form a ring: the last ends where the first starts, and below each
    // one starts where its predecessor ends, whatever the order of selection.
    EXPECT_TRUE(w.front()->P1().Eps(w.back()->P2(), 1e-6));
    for (size_t i = 1; i < w.size(); ++i)
      EXPECT_TRUE(w[i]->P1().Eps(w[i - 1]->P2(), 1e-6));
    EXPECT_GT(contour.PathList()->GetCount(), 0);
    EXPECT_GT(contour.ShapeList()->GetCount(), 0);
  }
}

TEST(ContourPathTest, SquareOrientationAndReversal) {
  TElementList square = Lines({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // Going round these corners encloses a positive area of 100, which is reported as
  // COanticlockwise. Despite its name, COcounterclockwise is the value for the opposite, clockwise
  // sense.
  EXPECT_EQ(PathGetOrientation(square), static_cast<int>(TContourOrientation::COanticlockwise));
  const view::TGraphBase* first = square[0].get();
  const view::TGraphBase* last = square[3].get();
  // Reversal happens in place: the same objects stay in the list, their order is turned round and
  // each has its ends swapped. The old last side, (0, 10) to (0, 0), thus becomes the first and
  // runs from (0, 0) to (0, 10).
  PathSetOrientation(square, TContourOrientation::COcounterclockwise);
  EXPECT_EQ(square[0].get(), last);
  EXPECT_EQ(square[3].get(), first);
  for (const auto& e : square)
    EXPECT_TRUE(e->changedP1P2());
  EXPECT_TRUE(square[0]->P1().Eps(view::TVector(0, 0, 0), 1e-9));
  EXPECT_TRUE(square[0]->P2().Eps(view::TVector(0, 10, 0), 1e-9));
  EXPECT_EQ(PathGetOrientation(square), static_cast<int>(TContourOrientation::COcounterclockwise));
}

TEST(ContourPathTest, OrientationIsTheSignOfTheClosedArea) {
  // Without the closing term the sign followed the part's place.
  for (double d : {0.0, 1000.0}) {
    // The side from (10, 0) back to (0, 10) is absent from the list. At d 0 the two given sides
    // add -10 each to twice the area and the closing one adds 100, so the sum is 80 and positive;
    // without it the sign would flip.
    TElementList tri = Lines({{0 + d, 10 + d}, {1 + d, 1 + d}, {10 + d, 0 + d}}, false);
    EXPECT_EQ(PathGetOrientation(tri), static_cast<int>(TContourOrientation::COanticlockwise)) << d;
  }
  // Two clockwise half circles: their chords cancel, their arcs do not.
  TElementList circle;
  circle.push_back(std::make_unique<view::TGBExG02>(5, 0, 0, -5, 0, 0, 0, 0, 0, nullptr, nullptr));
  circle.push_back(std::make_unique<view::TGBExG02>(-5, 0, 0, 5, 0, 0, 0, 0, 0, nullptr, nullptr));
  EXPECT_EQ(PathGetOrientation(circle), static_cast<int>(TContourOrientation::COcounterclockwise));
  TElementList ccw;
  // The diameter passes through the origin and adds nothing, so the sign comes from the arc alone.
  ccw.push_back(std::make_unique<view::TGBExG03>(5, 0, 0, -5, 0, 0, 0, 0, 0, nullptr, nullptr));
  ccw.push_back(std::make_unique<view::TGBExG01>(-5, 0, 0, 5, 0, 0, nullptr, nullptr));
  EXPECT_EQ(PathGetOrientation(ccw), static_cast<int>(TContourOrientation::COanticlockwise));
  EXPECT_EQ(PathGetOrientation(TElementList{}), 2);
}

TEST(ContourPathTest, ArcsBecomeMovesByTheirDirection) {
  TElementList list;
  list.push_back(std::make_unique<view::TGBArc>(0, 0, 0, 5.0, 0, 90, nullptr, nullptr));
  list.push_back(std::make_unique<view::TGBArc>(0, 10, 0, 5.0, 270, 360, nullptr, nullptr));
  // Swapping the ends makes this arc run from 360 back to 270 degrees, that is clockwise.
  list[1]->ChangeP12();
  // Passing the orientation the list already has avoids a reversal, so what remains to be seen is
  // the replacement of each arc by a G03 or G02 move.
  PathSetOrientation(list, static_cast<TContourOrientation>(PathGetOrientation(list)));
  EXPECT_NE(dynamic_cast<view::TGBExG03*>(list[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<view::TGBExG02*>(list[1].get()), nullptr);
}

TEST(ContourPathTest, OpenChainStartsAtItsFreeEnd) {
  TElementList list = Lines({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false);
  // The list now holds 1 to 2, 0 to 1 and 3 to 2, so ordering has to both move elements and turn
  // some round before the ends meet.
  std::swap(list[0], list[1]);
  list[2]->ChangeP12();
  EXPECT_TRUE(PathOrdFirst(list, 0.001));
  EXPECT_FALSE(PathClosed(list, 0.001));
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_TRUE(list[i]->P1().Eps(list[i - 1]->P2(), 1e-9));
  EXPECT_TRUE(PathOrdLast(list, 0.001));
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_TRUE(list[i]->P1().Eps(list[i - 1]->P2(), 1e-9));
  // The repeated (0, 0) adds a fifth side of zero length, and the square must still count as
  // convex.
  EXPECT_EQ(PathGetType(Lines({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})),
            static_cast<int>(TContourType::CTConvex));
}

TEST_F(ContourTest, InactiveContourLeavesEmptyLists) {
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}));
  TContour contour(View.get(), &Cad, &Tools);
  contour.SetGeometry(&Cad.SelectList, 0.001);
  contour.Process();
  ASSERT_GT(contour.PathList()->GetCount(), 0);
  // Switching off takes effect on the next Process, which must clear the results of the earlier
  // run rather than leave them standing.
  contour.SetActive(false);
  contour.Process();
  EXPECT_TRUE(contour.WorkingElements().empty());
  EXPECT_EQ(contour.PathList()->GetCount(), 0);
  EXPECT_EQ(contour.ShapeList()->GetCount(), 0);
}

TEST_F(ContourTest, RecordRoundTripAndPathLabels) {
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}));
  TContour contour(View.get(), &Cad, &Tools);
  contour.SetGeometry(&Cad.SelectList, 0.001);
  contour.SetDepth(3);
  contour.SetAdjustHit(1);
  contour.SetArbitration(0.2);
  contour.SetCorrection(view::TCorrection::correction_left);
  contour.SetOrientation(TContourOrientation::COanticlockwise);
  platform::BinaryWriter w;
  contour.Store(w);
  EXPECT_EQ(w.Size(), 59u + 3 * 4 + 26);
  platform::BinaryReader r(w.Data());
  // The type number leads the record and is read by the caller; Load carries on behind it. AtEnd
  // then shows that Load consumed exactly what Store wrote.
  EXPECT_EQ(r.ReadInt32(), kObjContour);
  std::unique_ptr<TContour> back = TContour::Load(r, View.get(), &Cad, &Tools);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_DOUBLE_EQ(back->Depth(), 3);
  EXPECT_DOUBLE_EQ(back->Arbitration(), 0.2);
  EXPECT_EQ(back->Correction(), view::TCorrection::correction_left);
  EXPECT_EQ(back->Orientation(), TContourOrientation::COanticlockwise);
  // The lists hold pointers, so equality means the loaded contour found the very same drawing
  // elements again through Cad.
  EXPECT_EQ(back->GeometryList(), contour.GeometryList());

  contour.SetPathLabel(true);
  // Labels count from 1, so the element at index 2 shows "3". Switching the labels off is checked
  // by the state flag, not by the text.
  EXPECT_EQ(contour.GeometryList()[2]->TextM(), "3");
  EXPECT_TRUE(contour.GeometryList()[2]->State() & view::sfTextM);
  contour.SetPathLabel(false);
  EXPECT_FALSE(contour.GeometryList()[2]->State() & view::sfTextM);
}

}  // namespace
}  // namespace nelvo::modeller::test

namespace nelvo::modeller::test {
namespace {

TEST_F(ContourTest, FailingProcessorLeavesEmptyListsAndAMessage) {
  // The closed offset of a lone full circle fails in the processor.
  Select({Circle(0, 0, 2.0)});
  TContour contour(View.get(), &Cad, &Tools);
  contour.SetGeometry(&Cad.SelectList, 0.001);
  contour.SetDepth(1);
  contour.SetAdjustHit(1);
  int changes = 0;
  // Attached after the other setters, so the count covers SetCorrection alone: listeners must be
  // told even when the calculation fails.
  contour.OnChange = [&](TProcessingBase*) { ++changes; };
  EXPECT_NO_THROW(contour.SetCorrection(view::TCorrection::correction_left));
  EXPECT_EQ(contour.PathList()->GetCount(), 0);
  EXPECT_EQ(contour.ShapeList()->GetCount(), 0);
  ASSERT_FALSE(contour.InfoText().empty());
  EXPECT_NE(contour.InfoText().back().find("offene Kontur"), std::string::npos);
  EXPECT_GE(changes, 1);
}

}  // namespace
}  // namespace nelvo::modeller::test

namespace nelvo::modeller::test {
namespace {

// The L of arms 8 wide: a 14 mm tool fits outside only; inside, the
// operation keeps no toolpath and says why, where it used to cut 6 mm into
// the part without a word. A 6 mm tool fits both ways.
TEST_F(ContourTest, ToolWiderThanTheFeatureLeavesNoPathAndAMessage) {
  const std::vector<view::TGraphBase*> ell =
      Polygon({{0, 40}, {20, 40}, {20, 48}, {8, 48}, {8, 60}, {0, 60}});
  for (const double diameter : {6.0, 14.0}) {
    // Radius 3 leaves 8 - 6 = 2 for the tool centre between the walls of an arm, while radius 7
    // would need 14. The tools pile up in the list, so the newest is fetched as the last one
    // below.
    Tools.Add(std::make_unique<TTool>(1, "mill", TTooltype::tpUnknown, 1, 100, 100, 10.0, diameter,
                                      nullptr));
    int refused = 0;
    for (const auto side :
         {view::TCorrection::correction_left, view::TCorrection::correction_right}) {
      SCOPED_TRACE(testing::Message() << "diameter " << diameter << ", side " << int(side));
      Select(ell);
      TContour contour(View.get(), &Cad, &Tools);
      contour.SetGeometry(&Cad.SelectList, 0.001);
      contour.SetTool(Tools.Get(Tools.Count() - 1));
      contour.SetDepth(2);
      contour.SetAdjustHit(2);
      // The path is read straight after this call, with no Process in between.
      contour.SetCorrection(side);
      if (contour.PathList()->GetCount() > 0)
        continue;
      ++refused;
      ASSERT_FALSE(contour.InfoText().empty());
      // rfind from position 0 tests for a prefix, which leaves the element number and error code
      // open.
      EXPECT_EQ(contour.InfoText().back().rfind("Contour offset failed at element ", 0), 0u)
          << contour.InfoText().back();
    }
    // The wide tool must fail on exactly one of the two sides, the inner one, and the narrow tool
    // on neither.
    EXPECT_EQ(refused, diameter > 8 ? 1 : 0);
  }
}

}  // namespace
}  // namespace nelvo::modeller::test
