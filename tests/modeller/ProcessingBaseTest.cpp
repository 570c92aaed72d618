/*
 * Covers the base of the machining operations: its stored record, its copies, its tool, its
 * geometry references and the ordering of its child items. An operation refers to CAD elements and
 * tools it does not own, and the record keeps these as indexes, so loading needs the same Cad and
 * Tools. Store writes a type id first, which the caller reads before LoadData or Load. Children
 * are owned by their parent through Append, and the tests keep raw pointers to them just for
 * comparing.
 */
#include "modeller/ProcessingBase.h"

#include <gtest/gtest.h>

#include "modeller/Tool.h"
#include "platform/BinaryStream.h"
#include "tests/modeller/CamFixture.h"
#include "tests/modeller/ModellerTestSupport.h"

namespace nelvo::modeller::test {
namespace {

using ProcessingBaseTest = CamFixture;

TEST_F(ProcessingBaseTest, RecordIs59BytesAndFourPerReference) {
  TProcessingBase op(View.get(), &Cad, &Tools);
  EXPECT_EQ(StoredBytes(op).size(), 59u);
  // Each reference adds 4 bytes: 59 + 2 * 4 = 67.
  op.GeometryList() = {Line(0, 0, 1, 0), Line(1, 0, 1, 1)};
  EXPECT_EQ(StoredBytes(op).size(), 67u);
}

TEST_F(ProcessingBaseTest, StoreAndLoadDataKeepAllButZFeedAndOptimiseMode) {
  TProcessingBase op(View.get(), &Cad, &Tools);
  // The second character takes two bytes in UTF-8 but one in the record, so the three bytes given
  // here are stored with a length of 2.
  op.SetName("A\xc3\xa4");
  op.SetEps(0.01);
  op.SetFeed(300);
  op.SetZFeed(77);
  op.SetSpeed(12000);
  op.SetDeltaZ(2);
  op.GeometryList() = {Line(0, 0, 1, 0), Line(1, 0, 1, 1)};
  op.SetShowToolpath(false);
  op.SetActive(false);
  op.SetPathOptimize(TPathOptimize::POUser);
  Bytes record = StoredBytes(op);

  TProcessingBase back(View.get(), &Cad, &Tools);
  // Differs from the 77 of the original, so the 5 found after loading proves that the record
  // carries no ZFeed.
  back.SetZFeed(5);
  platform::BinaryReader r(record);
  EXPECT_EQ(r.ReadInt32(), kObjContour);
  // -1 is the success value here, unlike the 0 that a project's LoadData returns. Errors are
  // raised as exceptions.
  EXPECT_EQ(back.LoadData(r), -1);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(back.Name(), "A\xc3\xa4");
  EXPECT_DOUBLE_EQ(back.Eps(), 0.01);
  EXPECT_DOUBLE_EQ(back.Feed(), 300);
  EXPECT_DOUBLE_EQ(back.Speed(), 12000);
  EXPECT_DOUBLE_EQ(back.DeltaZ(), 2);
  EXPECT_EQ(back.GeometryList(), op.GeometryList());
  EXPECT_FALSE(back.ShowToolpath());
  EXPECT_FALSE(back.Active());
  EXPECT_DOUBLE_EQ(back.ZFeed(), 5);
  EXPECT_EQ(back.PathOptimize(), TPathOptimize::POStandard);
  // The name is one byte per character in the record.
  EXPECT_EQ(record[12], 2);
}

TEST_F(ProcessingBaseTest, NamesItsListsAfterItself) {
  TProcessingBase op(View.get(), &Cad, &Tools);
  op.SetName("A");
  EXPECT_EQ(op.ShapeList()->Name(), "Shape A");
  EXPECT_EQ(op.PathList()->Name(), "Path A");
  EXPECT_EQ(op.HomeList()->Name(), "Home A");
}

TEST_F(ProcessingBaseTest, CopySharesInfoTextAndOutlivesTheOriginal) {
  auto op = std::make_unique<TProcessingBase>(View.get(), &Cad, &Tools);
  op->SetName("A");
  op->GeometryList() = {Line(0, 0, 1, 0)};
  std::unique_ptr<TProcessingBase> copy = TProcessingBase::Copy(*op);
  // Added after the copy was made and still seen through it, so both use one text list. It must
  // live as long as either of them, hence the reset before the checks.
  op->InfoText().push_back("note");
  EXPECT_EQ(copy->Name(), "Copy of A");
  op.reset();
  ASSERT_EQ(copy->InfoText().size(), 1u);
  EXPECT_EQ(copy->InfoText()[0], "note");
  EXPECT_EQ(copy->GeometryList().size(), 1u);
  copy->SetName("B");
  // The path lists are not shared: renaming the copy renames lists of its own.
  EXPECT_EQ(copy->PathList()->Name(), "Path B");
}

TEST_F(ProcessingBaseTest, ForeignToolGivesMinusOneThenTheDefaultTool) {
  TProcessingBase op(View.get(), &Cad, &Tools);
  TTool foreign;
  // The tool is in no list, so its index is -1. Setting the list looks the tool up again by that
  // index and ends at the default tool.
  op.SetTool(&foreign);
  EXPECT_EQ(op.ToolIndex(), -1);
  op.SetToolList(&Tools);
  EXPECT_EQ(op.Tool(), Tools.DefaultTool());
}

TEST_F(ProcessingBaseTest, WithoutViewNoListsAndNoFirst) {
  TProcessingBase op;
  EXPECT_EQ(op.PathList(), nullptr);
  const bool shown = op.ShowToolpath();
  // The flag belongs to the lists in the view; without them the setter has nothing to switch and
  // the value stays.
  op.SetShowToolpath(!shown);
  EXPECT_EQ(op.ShowToolpath(), shown);
  EXPECT_EQ(op.First(), nullptr);
  // A missing tool is noted in InfoText and does not raise.
  op.Process();
  ASSERT_EQ(op.InfoText().size(), 1u);
  EXPECT_EQ(op.InfoText()[0], "no tool defined");
}

TEST_F(ProcessingBaseTest, OptimizeLeavesUserOrderAndEmptyLists) {
  TProcessingBase op(View.get(), &Cad, &Tools);
  // 0 means that nothing was reordered, either because there are no items or because the user's
  // order is to be kept. A real ordering returns -1.
  EXPECT_EQ(op.Optimize(), 0);
  op.Append(std::make_unique<TProcessingBase>(View.get(), &Cad, &Tools));
  op.SetPathOptimize(TPathOptimize::POUser);
  EXPECT_EQ(op.Optimize(), 0);
}

TEST_F(ProcessingBaseTest, DamagedRecordsFail) {
  TProcessingBase op(View.get(), &Cad, &Tools);
  op.GeometryList() = {Line(0, 0, 1, 0)};
  const Bytes record = StoredBytes(op);
  // Starts at 4 because the type id has to be readable before LoadData is called, and stops one
  // byte short of the full record.
  for (size_t n = 4; n < record.size(); ++n) {
    const Bytes cut = Cut(record, n);
    platform::BinaryReader r(cut);
    r.ReadInt32();
    TProcessingBase back(View.get(), &Cad, &Tools);
    EXPECT_THROW(back.LoadData(r), platform::EStreamError) << n;
  }
  Bytes bad = record;
  // The sum steps over the fields ahead of the first reference, to offset 53. The record itself
  // stays complete, so the error must come from checking the index against the CAD model.
  bad[4 + 8 + 4 + 1 + 32 + 4] = 9;  // an index past the CAD model
  platform::BinaryReader r(bad);
  r.ReadInt32();
  EXPECT_THROW(TProcessingBase::Load(r, View.get(), &Cad, &Tools), platform::EStreamError);
}

TEST_F(ProcessingBaseTest, ForgetGeometryDropsTheListsElements) {
  TProcessingBase op(View.get(), &Cad, &Tools);
  auto* item = op.Append(std::make_unique<TProcessingBase>(View.get(), &Cad, &Tools));
  op.GeometryList() = {Line(0, 0, 1, 0)};
  item->GeometryList() = op.GeometryList();
  // The call on the parent must reach its items too, since they hold pointers to the same
  // elements.
  op.ForgetGeometry(*Geo);
  EXPECT_TRUE(op.GeometryList().empty());
  EXPECT_TRUE(item->GeometryList().empty());
}

TEST_F(ProcessingBaseTest, DeleteOfAStrangerChangesNothing) {
  TProcessingBase op(View.get(), &Cad, &Tools);
  op.Append(std::make_unique<TProcessingBase>(View.get(), &Cad, &Tools));
  TProcessingBase stranger;
  // An operation that is not in the list is ignored; the item is deleted by its address in the
  // next call.
  op.Delete(&stranger);
  EXPECT_EQ(op.ItemList().size(), 1u);
  op.Delete(op.ItemList()[0].get());
  EXPECT_TRUE(op.ItemList().empty());
}

}  // namespace
}  // namespace nelvo::modeller::test

namespace nelvo::modeller::test {
namespace {

TEST_F(ProcessingBaseTest, OptimizeOrdersTheFirst500ThenTheRest) {
  TProcessingBase op(View.get(), &Cad, &Tools);
  std::vector<const TProcessingBase*> items;
  // 502 is two more than one ordering pass takes, which leaves items 500 and 501 to check that the
  // rest is handled apart. The starts run 0, 100, -200, 300, -400 and so on, so the order of
  // appending is a very long way round.
  for (int i = 0; i < 502; ++i) {
    auto item = std::make_unique<TProcessingBase>();
    // A zig-zag the tour must straighten.
    const view::TVector start(i % 2 ? 100.0 * i : -100.0 * i, 0, 0);
    item->SetPStart(&start);
    items.push_back(op.Append(std::move(item)));
  }
  EXPECT_EQ(op.Optimize(), -1);
  ASSERT_EQ(op.ItemList().size(), 502u);
  // The last two keep their places, as the tour over the first 500 does not mix them in.
  EXPECT_EQ(op.ItemList()[500].get(), items[500]);
  EXPECT_EQ(op.ItemList()[501].get(), items[501]);
  std::vector<const TProcessingBase*> first;
  for (int i = 0; i < 500; ++i)
    first.push_back(op.ItemList()[static_cast<size_t>(i)].get());
  EXPECT_NE(first, std::vector<const TProcessingBase*>(items.begin(), items.begin() + 500));
  // Sorted by address, both lists must be equal: the reordering may move items but not lose or
  // double one.
  std::sort(first.begin(), first.end());
  std::vector<const TProcessingBase*> expected(items.begin(), items.begin() + 500);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(first, expected);
}

}  // namespace
}  // namespace nelvo::modeller::test
