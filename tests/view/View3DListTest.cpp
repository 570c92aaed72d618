/*
 * Checks the element list on adding, searching, removing, exploding, copying and its binary
 * record. Elements go in and come out as owning pointers, while the pointers from Get serve to
 * look at them and compare identity. Store writes the name, the element count and the elements; a
 * constructor or LoadData reads them back and links them to the given projection and layers.
 * Deleting through Delete first stores the whole list in the undo history, and the tests use that
 * same record to restore it.
 */
#include "view/View3DList.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "tests/platform/AllocationWatch.h"
#include "tests/support/ExceptionText.h"
#include "tests/view/ElementSamples.h"
#include "tests/view/ElementTestSupport.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/GBMoves.h"
#include "view/GBPLine.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/Projection3D.h"
#include "view/UndoHistory.h"

namespace nelvo::view {
namespace {

using Bytes = std::vector<uint8_t>;
using test::MessageOf;

// The helper returns a value, so it can use EXPECT but not ASSERT, which needs a void function.
// Store reports success as 0.
Bytes Stored(TView3DList& list) {
  platform::BinaryWriter w;
  EXPECT_EQ(list.Store(w), 0);
  return w.Data();
}

// Records what the list asks of its undo history, in order.
class FakeHistory : public UndoHistory {
public:
  // The list writes its record into the returned reference, so the writer must be a member that
  // outlives the call. Each start replaces it, and just the latest snapshot is kept.
  platform::BinaryWriter& Start(std::string_view label) override {
    log.push_back("Start " + std::string(label));
    snapshot = platform::BinaryWriter();
    return snapshot;
  }
  void CreateHeader(const TModellerComponent* component) override {
    log.push_back("CreateHeader " + component->ClassName());
  }

  std::vector<std::string> log;
  platform::BinaryWriter snapshot;
};

// The lists get plain pointers to projection and layers. These belong to the fixture and are
// destroyed after the lists a test body creates.
struct ListFixture : ::testing::Test {
  ListFixture() {
    layers.Add(std::make_unique<TLayer>(1, "one", clRed, TPenStyle::psSolid, 1, true, false));
    layers.Add(std::make_unique<TLayer>(2, "two", clLime, TPenStyle::psSolid, 1, true, false));
  }

  // "Path": a line on layer 1 and an arc on layer 2.
  std::unique_ptr<TView3DList> MakePath() {
    auto list = std::make_unique<TView3DList>(&projection, &layers);
    list->SetName("Path");
    list->Add(std::make_unique<TGBLine>(1, 2, 3, 4, 5, 6, nullptr, layers.Get(1)));
    list->Add(std::make_unique<TGBArc>(0, 0, 0, 10, 0, 90, nullptr, layers.Get(2)));
    return list;
  }

  TProjection3D projection;
  TLayerList layers;
};

// The two constructors start with opposite flags: without a projection the list is selectable and
// unchanged, with one it is changed and not selectable.
TEST_F(ListFixture, ANewListIsEmptyAndSelectable) {
  const TView3DList plain;
  EXPECT_EQ(plain.GetCount(), 0);
  EXPECT_TRUE(plain.EnableSelect());
  EXPECT_FALSE(plain.Changed());
  EXPECT_EQ(plain.Projection3D(), nullptr);
  EXPECT_EQ(plain.ImportType(), TImportType::itUnknown);
  const TView3DList linked(&projection, &layers);
  EXPECT_TRUE(linked.Changed());
  EXPECT_FALSE(linked.EnableSelect());
  EXPECT_EQ(linked.ClassName(), "TView3DList");
}

TEST_F(ListFixture, AnEmptyListRecordIsItsNameAndACount) {
  TView3DList list;
  list.SetName("Center");
  // The count 6 takes four bytes with the lowest first, then come six letters of two bytes and a
  // four-byte element count of 0, 20 bytes in all.
  EXPECT_EQ(Stored(list), (Bytes{0x06, 0, 0,    0, 0x43, 0, 0x65, 0, 0x6E, 0,
                                 0x74, 0, 0x65, 0, 0x72, 0, 0,    0, 0,    0}));
}

TEST_F(ListFixture, AddingGivesTheProjectionAndMarksTheListChanged) {
  TView3DList list(&projection, &layers);
  list.SetChanged(false);
  // A null element is refused with -1 and takes no place, so the next one still gets index 0.
  EXPECT_EQ(list.Add(nullptr), -1);
  EXPECT_EQ(list.Add(std::make_unique<TGBLine>(nullptr)), 0);
  EXPECT_EQ(list.Add(std::make_unique<TGBLine>(nullptr)), 1);
  EXPECT_TRUE(list.Changed());
  EXPECT_EQ(list.Get(1)->P2().Projection(), &projection);
  // An index just past the end gives null, while a negative one throws. Delete draws the same
  // line.
  EXPECT_EQ(list.Get(2), nullptr);
  EXPECT_THROW(list.Get(-1), platform::EListError);
  EXPECT_TRUE(list.IsInclude(list.Get(0)));
  const TGBLine stranger(nullptr);
  EXPECT_EQ(list.IndexOf(&stranger), -1);
}

TEST_F(ListFixture, SearchesRunFromTheEnd) {
  TView3DList list;
  int infoA = 0, infoB = 0;
  // The number 7 stands at both ends, so the result 2 instead of 0 shows the direction of the
  // search.
  for (const int32_t n : {7, 3, 7}) {
    auto e = std::make_unique<TGBLine>(nullptr);
    e->SetN(n);
    e->SetInfoPtr(n == 3 ? &infoA : &infoB);
    list.Add(std::move(e));
  }
  EXPECT_EQ(list.Search(7), 2);
  EXPECT_EQ(list.Search(3), 1);
  EXPECT_EQ(list.Search(99), -1);
  EXPECT_EQ(list.Search(&infoB), 2);
  EXPECT_EQ(list.Search(static_cast<const void*>(nullptr)), -1);
  // The first element shares its number and info pointer with the last. Finding it at 0 proves
  // that SearchObj compares the object itself.
  EXPECT_EQ(list.SearchObj(list.Get(0)), 0);
  EXPECT_EQ(list.SearchObj(nullptr), -1);
  EXPECT_EQ(TView3DList().Search(7), -1);
}

TEST_F(ListFixture, TheYRangeOfTheElements) {
  TView3DList list;
  EXPECT_FALSE(list.GetMaxY().has_value());
  EXPECT_FALSE(list.GetMinY().has_value());
  list.Add(std::make_unique<TGBLine>(0, -4, 0, 0, 2, 0, nullptr, nullptr));
  list.Add(std::make_unique<TGBLine>(0, 9, 0, 0, 1, 0, nullptr, nullptr));
  // The result is a whole point, not just a height. Both extremes are start points here: 9 from
  // the second line and -4 from the first. An empty list returns no value, as 0 would look like a
  // real height.
  EXPECT_EQ(list.GetMaxY()->y(), 9);
  EXPECT_EQ(list.GetMinY()->y(), -4);
  EXPECT_EQ(list.GetMaxY()->x(), 0);
}

TEST_F(ListFixture, FlagsReachEveryElement) {
  auto list = MakePath();
  // The flag is lowered first, since a linked list starts as changed and the check after
  // SetVisible would prove nothing.
  list->SetChanged(false);
  list->SetVisible(false);
  EXPECT_TRUE(list->Changed());
  EXPECT_FALSE(list->Visible());
  for (const auto& e : list->List())
    EXPECT_EQ(e->State() & sfVisible, 0);
  list->SetTransparent(true);
  for (const auto& e : list->List())
    EXPECT_NE(e->State() & sfTransparent, 0);
  list->SetSelect(true);
  for (const auto& e : list->List())
    EXPECT_NE(e->State() & sfSelected, 0);
  // SetSelect passes the flag on to the elements but leaves the list's own selection flag off,
  // unlike SetVisible, which changes both.
  EXPECT_FALSE(list->Select());
  int asked = 0;
  list->OnGetSelect = [&asked] { ++asked; };
  // Lowering the request flag is silent; raising it calls the handler. With no view attached,
  // nothing lowers it again.
  list->SetGetSelect(false);
  list->SetGetSelect(true);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(list->GetSelect());
}

TEST_F(ListFixture, ExplodeReplacesPolylinesByTheirSegments) {
  TView3DList list(&projection, &layers);
  list.Add(std::make_unique<TGBLine>(0, 0, 0, 1, 0, 0, nullptr, nullptr));
  auto poly = std::make_unique<TGBPolyLine>(0, 0, 0, nullptr, nullptr);
  poly->PLineTo(1, 0, 0);
  poly->PLineTo(1, 1, 0);
  poly->PLineTo(0, 1, 0);
  list.Add(std::move(poly));
  list.Add(std::make_unique<TGBArc>(0, 0, 0, 1, 0, 90, nullptr, nullptr));
  auto plain = std::make_unique<TGBPLine>(0, 0, 0, nullptr, nullptr);
  plain->PLineTo(5, 5, 5);
  list.Add(std::move(plain));  // only TGBPolyLine explodes
  list.Explode();
  // The start point and three PLineTo calls make three segments, so four elements become 4 - 1 + 3
  // = 6. The segments take the place of the polyline and keep its order.
  ASSERT_EQ(list.GetCount(), 6);
  const std::vector<int32_t> ids = {3, 3, 3, 3, 5, 4};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(list.Get(i)->ObjectID(), ids[static_cast<size_t>(i)]) << i;
  ExpectAt(list.Get(2)->P2(), 1, 1);
  EXPECT_EQ(list.Get(3)->P1().Projection(), &projection);
  TView3DList empty;
  empty.Explode();
  EXPECT_EQ(empty.GetCount(), 0);
}

TEST_F(ListFixture, RemovalHandsTheElementOver) {
  auto list = MakePath();
  int painted = 0;
  list->OnPaint = [&painted] { ++painted; };
  // The miss returns null and must not trigger a repaint, which is why the paint counter is
  // checked right after it.
  EXPECT_EQ(list->Delete(2), nullptr);  // an index equal to the count
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(painted, 0);
  EXPECT_THROW(list->Delete(-1), platform::EListError);
  EXPECT_THROW(list->DeleteIndex(-1), platform::EListError);
  const TGBLine stranger(nullptr);
  EXPECT_EQ(list->Delete(&stranger), nullptr);

  TGraphBase* const arc = list->Get(1);
  const auto taken = list->Delete(arc);
  EXPECT_EQ(taken.get(), arc);
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(painted, 1);
  const auto first = list->DeleteIndex(0);
  EXPECT_EQ(first->ObjectID(), 3);
  EXPECT_EQ(painted, 2);

  list->Add(std::make_unique<TGBLine>(nullptr));
  auto replaced = list->SetItem(0, std::make_unique<TGBExG00>(nullptr));
  EXPECT_EQ(replaced->ObjectID(), 3);
  EXPECT_EQ(list->Get(0)->ObjectID(), 102);
  // The list holds one element, so index 1 is past the end. SetItem then hands the new element
  // back instead of adding it; with a valid index it returns the old one.
  auto back = list->SetItem(1, std::make_unique<TGBExG01>(nullptr));
  EXPECT_EQ(back->ObjectID(), 103);
  EXPECT_EQ(list->GetCount(), 1);
  list->Clear();
  EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(ListFixture, DeletingRecordsTheWholeListFirst) {
  auto list = MakePath();
  const Bytes before = Stored(*list);
  FakeHistory history;
  list->SetUndo(&history);
  std::vector<std::string> events;
  list->OnPaint = [&] { events.push_back("paint"); };
  history.OnChange = [&] { events.push_back("changed"); };
  TGraphBase* const line = list->Get(0);

  const auto taken = list->Delete(0);
  EXPECT_EQ(taken.get(), line);
  // The label is built from the class name and the index and is compared letter for letter,
  // spelling included.
  EXPECT_EQ(history.log, (std::vector<std::string>{"Start Delete Obeject TGBLine 0",
                                                   "CreateHeader TView3DList"}));
  // The snapshot equals the record taken before the deletion, so the list must be stored before
  // the element leaves it. The repaint comes before the history reports its change.
  EXPECT_EQ(history.snapshot.Data(), before);
  EXPECT_EQ(events, (std::vector<std::string>{"paint", "changed"}));

  history.log.clear();
  list->DeleteIndex(0);  // no undo step
  EXPECT_TRUE(history.log.empty());

  // The snapshot brings the list back.
  TView3DList restored(&projection, &layers);
  int painted = 0;
  restored.OnPaint = [&painted] { ++painted; };
  // The extra line shows that LoadData replaces the old content instead of adding to it. The load
  // repaints once, not once per element.
  restored.Add(std::make_unique<TGBLine>(nullptr));
  platform::BinaryReader r(history.snapshot.Data());
  EXPECT_EQ(restored.LoadData(r), 0);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(restored.Name(), "Path");
  ASSERT_EQ(restored.GetCount(), 2);
  EXPECT_EQ(restored.Get(0)->className(), "TGBLine");
  EXPECT_EQ(restored.Get(1)->className(), "TGBArc");
  ExpectAt(restored.Get(0)->P2(), 4, 5, 6);
  EXPECT_EQ(restored.Get(0)->Layer()->Name(), "one");
  EXPECT_EQ(restored.Get(1)->Layer()->Name(), "two");
  EXPECT_EQ(restored.Get(1)->P1().Projection(), &projection);
  // The arc carries lines of its own, and loading must give them the arc's layer as well.
  EXPECT_EQ(static_cast<const TGBArc&>(*restored.Get(1)).LineList()[3]->Layer()->Name(), "two");
}

TEST_F(ListFixture, EveryKindComesBackThroughAList) {
  TView3DList list;
  list.SetName("Alle Elemente");
  for (const int32_t id : AllIds())
    list.Add(Sample(id));
  platform::BinaryReader r(Stored(list));
  const TView3DList read(r, &projection, &layers);
  // Reading must use up exactly the bytes written. If one kind read too few or too many, the
  // elements after it would be misread.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(read.Name(), "Alle Elemente");
  ASSERT_EQ(read.GetCount(), list.GetCount());
  for (int i = 0; i < list.GetCount(); ++i) {
    EXPECT_EQ(read.Get(i)->ObjectID(), list.Get(i)->ObjectID());
    EXPECT_EQ(read.Get(i)->className(), list.Get(i)->className());
    EXPECT_EQ(read.Get(i)->Layer(), layers.DefaultLayer());  // stored without a layer
  }
}

// The copy keeps the import type and the projection but not the name or the active flag. Its
// elements are new objects, so changing them leaves the source alone.
TEST_F(ListFixture, ACopyHasNewElementsButNoName) {
  auto list = MakePath();
  list->SetImportType(TImportType::itHPGL);
  list->SetActive(true);
  const auto copy = TView3DList::Copy(list.get());
  EXPECT_EQ(copy->GetCount(), 2);
  EXPECT_NE(copy->Get(0), list->Get(0));
  EXPECT_EQ(copy->Get(1)->ObjectID(), 5);
  EXPECT_EQ(copy->Name(), "");
  EXPECT_FALSE(copy->Active());
  EXPECT_EQ(copy->ImportType(), TImportType::itHPGL);
  EXPECT_EQ(copy->Projection3D(), &projection);
  EXPECT_TRUE(copy->Changed());
  EXPECT_EQ(MessageOf([] { TView3DList::Copy(nullptr); }),
            "Error in copy constructor of TView3DList, instance = null");
}

TEST_F(ListFixture, AnUnknownIdStopsReadingAndKeepsWhatCameBefore) {
  TView3DList source;
  source.Add(std::make_unique<TGBLine>(nullptr));
  source.Add(std::make_unique<TGBLine>(nullptr));
  Bytes bytes = Stored(source);
  // An empty name and the count take 4 + 4 = 8 bytes and the first line takes 34, so the second
  // element's id starts at offset 42.
  bytes[8 + 34] = 8;  // the second element's id
  platform::BinaryReader r(bytes);
  EXPECT_EQ(MessageOf([&] { TView3DList{r}; }),
            "Detect unknown obj id >> '8' << in TView3DList.Load routine!");

  TView3DList target(&projection, &layers);
  target.Add(std::make_unique<TGBArc>(nullptr));
  platform::BinaryReader again(bytes);
  EXPECT_THROW(target.LoadData(again), platform::Exception);
  // The old arc is gone and the first line read stays, so a failed load does not bring back the
  // former content. Callers must expect a partly filled list.
  ASSERT_EQ(target.GetCount(), 1);
  EXPECT_EQ(target.Get(0)->ObjectID(), 3);
  EXPECT_EQ(target.Get(0)->Layer(), layers.DefaultLayer());
}

TEST_F(ListFixture, DamagedListRecordsAreRefusedCleanly) {
  auto list = MakePath();
  const Bytes bytes = Stored(*list);
  // Each shorter prefix of the record must throw, wherever the cut falls, down to an empty input.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    platform::BinaryReader r(
        Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_THROW(TView3DList{r}, platform::EStreamError) << cut;
  }
  // The name "Path" takes four bytes for its count and eight for its letters, which puts the
  // element count at offset 12.
  for (const size_t at : {size_t{0}, size_t{12}}) {  // the name's count, the element count
    Bytes damaged = bytes;
    // The bytes FF FF FF 7F, lowest first, form 2147483647, the largest signed 32-bit count.
    for (size_t i = 0; i < 4; ++i)
      damaged[at + i] = i == 3 ? 0x7F : 0xFF;
    platform::BinaryReader r(damaged);
    // The watch starts after the reader has its data, so it measures the parsing alone. A parser
    // that reserved memory by the claimed count would exceed 4096 bytes at once.
    const test::AllocationWatch watch;
    EXPECT_THROW(TView3DList{r}, platform::EStreamError) << at;
    EXPECT_LT(watch.Largest(), 4096u);
  }
}

}  // namespace
}  // namespace nelvo::view
