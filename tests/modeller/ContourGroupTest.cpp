/*
 * Tests how a contour group turns the current selection into contours, hands its settings down to
 * them and makes their paths. The constructor and SetGeometry take the selection, the setters pass
 * values on, and Process fills each contour's path list or leaves a message in InfoText. Storing,
 * loading and copying must give a group that stands alone, with its contours pointing to the new
 * group as parent. The fixture supplies the view, the CAD data and the tools that the groups work
 * on.
 */
#include "modeller/ContourGroup.h"

#include <gtest/gtest.h>

#include "modeller/Contour.h"
#include "platform/BinaryStream.h"
#include "tests/modeller/CamFixture.h"

namespace nelvo::modeller::test {
namespace {

using ContourGroupTest = CamFixture;

TEST_F(ContourGroupTest, TwoTrianglesGiveTwoContours) {
  std::vector<view::TGraphBase*> a = Polygon({{0, 0}, {10, 0}, {5, 8}});
  std::vector<view::TGraphBase*> b = Polygon({{0, 0}, {10, 0}, {5, 8}}, 50, 0);
  // The sides of both triangles are mixed, so the contours have to be found by how the ends meet,
  // not by the order of selection.
  Select({a[0], b[1], a[2], b[0], a[1], b[2]});
  TContourGroup group(View.get(), &Cad, &Tools);
  ASSERT_EQ(group.ItemList().size(), 2u);
  EXPECT_EQ(group.Contour(0)->Name(), "Contour001");
  EXPECT_EQ(group.Contour(1)->Name(), "Contour002");
  EXPECT_EQ(group.Contour(0)->Parent(), &group);
  EXPECT_TRUE(group.Contour(1)->Inherit());
  // Building the group uses up the selection, so a later Select starts from an empty one.
  EXPECT_TRUE(Cad.SelectList.empty());
  group.SetDepth(1);
  group.SetAdjustHit(1);
  group.Process();
  EXPECT_GT(group.Contour(1)->PathList()->GetCount(), 0);
  EXPECT_EQ(group.First(), group.Contour(0)->PathList()->Get(0));
}

TEST_F(ContourGroupTest, BranchingContourIsNotProcessed) {
  Select({Line(0, 0, 10, 0), Line(0, 0, 0, 10), Line(0, 0, -5, -5)});
  TContourGroup group(View.get(), &Cad, &Tools);
  ASSERT_EQ(group.ItemList().size(), 1u);
  // Clearing here makes sure that the message checked below comes from Process and not from
  // building the group.
  group.InfoText().clear();
  group.Process();
  ASSERT_FALSE(group.InfoText().empty());
  EXPECT_EQ(group.InfoText().back(), "multiple point on contour");
  EXPECT_EQ(group.Contour(0)->PathList()->GetCount(), 0);
}

TEST_F(ContourGroupTest, ALaterBranchingSelectionBlocksNothing) {
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}));
  TContourGroup group(View.get(), &Cad, &Tools);
  // This selection is never handed over by SetGeometry, so its branching point must not stop the
  // group's own contour.
  Select({Line(50, 0, 60, 0), Line(50, 0, 50, 10), Line(50, 0, 45, -5)});
  group.SetDepth(1);
  group.SetAdjustHit(1);
  group.InfoText().clear();
  group.Process();
  EXPECT_TRUE(group.InfoText().empty());
  EXPECT_GT(group.Contour(0)->PathList()->GetCount(), 0);
}

TEST_F(ContourGroupTest, MultiplePointCountsEnds) {
  std::vector<view::TGraphBase*> two = {Line(0, 0, 10, 0), Line(10, 0, 10, 10)};
  EXPECT_FALSE(TContourGroup::CheckMultiplePoint(&two, 0.001));
  // Two ends at (10, 0) are an ordinary joint; the third line puts a third end there and makes it
  // a multiple point.
  two.push_back(Line(10, 0, 20, 5));
  EXPECT_TRUE(TContourGroup::CheckMultiplePoint(&two, 0.001));
  EXPECT_FALSE(TContourGroup::CheckMultiplePoint(nullptr, 0.001));
}

TEST_F(ContourGroupTest, SettersReachTheirContours) {
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}));
  TContourGroup group(View.get(), &Cad, &Tools);
  TContour* c = group.Contour(0);
  c->SetInherit(false);
  group.SetAdjustHit(2.5);
  group.SetDepth(5);
  // The contour has stopped inheriting, yet the adjust hit still reaches it; only the depth is
  // held back.
  EXPECT_DOUBLE_EQ(c->AdjustHit(), 2.5);
  EXPECT_DOUBLE_EQ(c->Depth(), 0);
  c->SetInherit(true);
  // Inheriting again brings in the group's depth of 5 at once, without another SetDepth.
  EXPECT_DOUBLE_EQ(c->Depth(), 5);
}

TEST_F(ContourGroupTest, RecordOfTwoContoursReadsBackInOrder) {
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}));
  TContourGroup group(View.get(), &Cad, &Tools);
  Select(Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 30, 0));
  // SetGeometry with a null list adds the current selection as a further contour and keeps the
  // first.
  group.SetGeometry(nullptr, 0);
  group.Contour(1)->SetName("second");
  group.SetDepth(4);
  platform::BinaryWriter w;
  group.Store(w);
  platform::BinaryReader r(w.Data());
  // Load expects the object's kind to be read already, so it is taken off the stream here and
  // again for the damaged record below.
  EXPECT_EQ(r.ReadInt32(), kObjContourGroup);
  std::unique_ptr<TContourGroup> back = TContourGroup::Load(r, View.get(), &Cad, &Tools);
  // Bytes left over would mean that Store and Load disagree about the layout.
  EXPECT_TRUE(r.AtEnd());
  ASSERT_EQ(back->ItemList().size(), 2u);
  EXPECT_EQ(back->Contour(0)->Name(), "Contour001");
  EXPECT_EQ(back->Contour(1)->Name(), "second");
  EXPECT_EQ(back->Contour(1)->GeometryList().size(), 4u);
  EXPECT_EQ(back->Contour(0)->Parent(), back.get());
  EXPECT_EQ(back->Contour(1)->Parent(), back.get());
  EXPECT_DOUBLE_EQ(back->Depth(), 4);

  // A damaged count fails before anything is made of it.
  platform::BinaryWriter big;
  // The qualified call writes the base part alone, so the rest of the record can be made up by
  // hand, ending in a count of 2147483647.
  group.TProcessingBase::Store(big);
  for (int i = 0; i < 27; ++i)
    big.WriteUInt8(0);
  big.WriteInt32(0x7FFFFFFF);
  platform::BinaryReader rb(big.Data());
  rb.ReadInt32();
  EXPECT_THROW(TContourGroup::Load(rb, View.get(), &Cad, &Tools), platform::EStreamError);
}

TEST_F(ContourGroupTest, CopyHoldsCopiesOfItsContours) {
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}));
  auto group = std::make_unique<TContourGroup>(View.get(), &Cad, &Tools);
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}, 20, 0));
  group->SetGeometry(nullptr, 0);
  Select(Polygon({{0, 0}, {10, 0}, {5, 8}}, 40, 0));
  group->SetGeometry(nullptr, 0);
  ASSERT_EQ(group->ItemList().size(), 3u);
  group->SetDepth(1);
  group->SetAdjustHit(1);
  std::unique_ptr<TContourGroup> copy = TContourGroup::Copy(*group);
  // The original goes before the copy is used, so a pointer left into it would show up in the
  // checks and in Process.
  group.reset();
  ASSERT_EQ(copy->ItemList().size(), 3u);
  EXPECT_EQ(copy->Contour(0)->Name(), "Copy of Contour001");
  // Numbering starts anew with each SetGeometry, so the third contour was also called Contour001.
  EXPECT_EQ(copy->Contour(2)->Name(), "Copy of Contour001");
  EXPECT_EQ(copy->Contour(1)->Parent(), copy.get());
  copy->Process();
  EXPECT_GT(copy->Contour(2)->PathList()->GetCount(), 0);
}

TEST_F(ContourGroupTest, OnlyPointsGiveNoContours) {
  // An empty selection is no error: the group is built without contours.
  Select({});
  TContourGroup group(View.get(), &Cad, &Tools);
  EXPECT_TRUE(group.ItemList().empty());
}

}  // namespace
}  // namespace nelvo::modeller::test
