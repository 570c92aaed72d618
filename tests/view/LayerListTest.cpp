/*
 * Checks how a layer list looks up, adds, removes, copies, stores and loads its layers, with the
 * default layer as the usual fallback. ListOf builds a list, NamesOf shows the resulting order and
 * Stored the resulting bytes. A list record is 14 bytes of undo id, class tag, state and layer
 * count, followed by 31 bytes plus the name for each stored layer. ReportsOf swaps the error
 * handler while a load runs, so a failed load can be judged by its return value, its message and
 * the layers that remain.
 */
#include "view/LayerList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "tests/platform/AllocationWatch.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"

namespace nelvo::view {
namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

std::unique_ptr<TLayer> MakeLayer(int32_t id, const std::string& name, TColor color = clRed) {
  return std::make_unique<TLayer>(id, name, color, TPenStyle::psSolid, 1, true, false);
}

Names NamesOf(const TLayerList& list) {
  Names names;
  for (const auto& layer : list.LayerList())
    names.push_back(layer->Name());
  return names;
}

Bytes Stored(const TLayerList& list) {
  platform::BinaryWriter w;
  EXPECT_EQ(list.Store(w), 0);
  return w.Data();
}

// A list holding the default layer and one layer per name.
std::unique_ptr<TLayerList> ListOf(const Names& names) {
  // The constructor already puts the default layer at index 0, so the first name gets index 1 and
  // id 1. Index and id therefore agree for the named layers.
  auto list = std::make_unique<TLayerList>();
  int32_t id = 1;
  for (const std::string& name : names)
    list->Add(MakeLayer(id++, name));
  return list;
}

// What the operator was shown while f ran.
template <typename F>
std::vector<std::string> ReportsOf(F&& f) {
  std::vector<std::string> shown;
  // The setter returns the handler it replaces. That one is put back before returning, because the
  // lambda refers to the local vector and would dangle if a later report reached it.
  platform::ErrorReportHandler before =
      platform::SetErrorReportHandler([&shown](const std::string& text) { shown.push_back(text); });
  f();
  platform::SetErrorReportHandler(std::move(before));
  return shown;
}

using Reports = std::vector<std::string>;

TEST(LayerListTest, ANewListHoldsItsDefaultLayerAndAnswersWithIt) {
  TLayerList list;
  ASSERT_EQ(list.Count(), 1);
  TLayer* const def = list.DefaultLayer();
  EXPECT_EQ(def, list.Get(0));
  EXPECT_EQ(def->Name(), "Default");
  EXPECT_EQ(def->ID(), 9999);
  EXPECT_EQ(def->Pen(), (TPen{clWhite, 1, TPenStyle::psDot, TPenMode::pmCopy}));
  EXPECT_TRUE(def->Visible());
  EXPECT_FALSE(def->Frozen());
  EXPECT_TRUE(def->isActive());
  EXPECT_EQ(def->Parent(), &list);
  // Here 1 is the first index past the end. Negative indices also give the default layer instead
  // of null or an exception.
  for (const int index : {5, 1, -1, std::numeric_limits<int>::max()})
    EXPECT_EQ(list.Get(index), def) << index;
  EXPECT_EQ(list.Get("nope"), def);
  EXPECT_EQ(list.Get("Default"), def);
  EXPECT_EQ(list.Get("default"), def);  // case-sensitive, yet the fallback

  // Undo id -1 and class tag 5 take four bytes each, the state two and the count four. The count
  // is 0 because the default layer is not written.
  EXPECT_EQ(Stored(list), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(list.ClassName(), "TLayerList");
  EXPECT_EQ(list.GetFreeID(), 10000);
  EXPECT_FALSE(list.GenerateDefaultLayers());

  // Through the base only the header is written.
  platform::BinaryWriter header;
  // Store is picked by static type, so the cast leaves out state and count, while the class tag is
  // still the list's own 5.
  static_cast<const TModellerComponent&>(list).Store(header);
  EXPECT_EQ(header.Data(), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0, 0, 0}));
}

TEST(LayerListTest, LookupsFindLayersByIndexAndName) {
  // A occurs twice so that the lookup by name has to prove it returns the first match, index 1,
  // and not index 3.
  auto list = ListOf({"A", "B", "A"});
  TLayer* a = list->Get(1);
  EXPECT_EQ(list->Get("A"), a);
  EXPECT_EQ(list->Get("B"), list->Get(2));
  EXPECT_EQ(list->IndexOf(list->Get(3)), 3);
  EXPECT_EQ(list->IndexOf(nullptr), -1);
  const TLayer stranger;
  EXPECT_EQ(list->IndexOf(&stranger), -1);
  EXPECT_EQ(list->GetName(2), "B");
  EXPECT_EQ(list->GetColor(0), clWhite);

  TLayer* out = a;
  // The form with an out parameter has no fallback: index 4 equals Count, so it returns null and
  // clears out, while a negative index throws.
  EXPECT_EQ(list->Get(4, out), nullptr);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(list->Get(2, out), list->Get(2));
  EXPECT_EQ(out, list->Get(2));

  EXPECT_EQ(test::MessageOf([&] { list->GetName(4); }), "Layer list index out of bounds");
  EXPECT_EQ(test::MessageOf([&] { list->GetColor(4); }), "Layer list index out of bounds");
  EXPECT_THROW(list->GetName(-1), platform::EListError);
  EXPECT_THROW(list->GetColor(-1), platform::EListError);
  EXPECT_THROW(list->Get(-1, out), platform::EListError);
  EXPECT_THROW(list->CopyLayer(-1), platform::EListError);

  // The result is 1 although two layers are called A, so it tells whether a name is taken, not how
  // often.
  EXPECT_EQ(list->NameReserved("A"), 1);
  EXPECT_EQ(list->NameReserved("Default"), 0);  // the default layer does not count
  EXPECT_EQ(list->NameReserved("C"), 0);
}

TEST(LayerListTest, TheDefaultSetFollowsTheDefaultLayer) {
  auto list = ListOf({"old"});
  int changes = 0;
  list->OnChange = [&changes](TLayerList&, TLayer&) { ++changes; };
  // The set replaces the layer named old and puts 24 layers behind the default without raising a
  // change event.
  list->SetDefaultLayers(true);
  EXPECT_TRUE(list->GenerateDefaultLayers());
  ASSERT_EQ(list->Count(), 25);
  EXPECT_EQ(changes, 0);
  const Names expected = {"Default",     "fast positioning",
                          "arbitration", "scrubbing",
                          "0",           "fast positioning",
                          "dressing",    "rough-cutting",
                          "Bemassung",   "WHITE",
                          "GREEN",       "BLUE",
                          "Yellow",      "Mitte",
                          "Kontur",      "G01Code",
                          "Layer 0",     "Layer 1",
                          "Layer 2",     "Layer 3",
                          "T0",          "T1",
                          "T2",          "T3",
                          "T4"};
  EXPECT_EQ(NamesOf(*list), expected);
  // Ids follow the position from 0, so index 1 has id 0 and index 24 has id 23. Unlike a layer
  // passed to Add, these have no parent and no change handler.
  for (int i = 1; i < 25; ++i) {
    const TLayer* layer = list->Get(i);
    EXPECT_EQ(layer->ID(), i - 1);
    EXPECT_EQ(layer->Parent(), nullptr);
    EXPECT_FALSE(layer->OnLayerChanged);
    EXPECT_EQ(layer->Width(), 1);
    EXPECT_EQ(layer->PenStyle(), TPenStyle::psSolid);
  }
  EXPECT_EQ(list->Get("scrubbing")->Color(), clGreen);
  EXPECT_EQ(list->Get("G01Code")->Color(), clNavy);

  const Bytes bytes = Stored(*list);
  // This is the low byte of the count, 25 layers less the default. Records differ in size only by
  // their names, which are ASCII here, so each character adds one byte.
  EXPECT_EQ(bytes[10], 24);
  size_t size = 14;
  for (int i = 1; i < 25; ++i)
    size += 31 + list->GetName(i).size();
  EXPECT_EQ(bytes.size(), size);

  list->SetDefaultLayers(false);
  EXPECT_EQ(list->Count(), 25);
}

TEST(LayerListTest, ListedLayersReportTheirChangesThroughTheList) {
  TLayerList list;
  std::vector<std::string> log;
  list.OnChange = [&](TLayerList& sender, TLayer& layer) {
    EXPECT_EQ(&sender, &list);
    log.push_back("list " + layer.Name());
  };
  auto owned = MakeLayer(1, "A");
  TLayer* a = owned.get();
  a->OnLayerColorChange = [&log](TLayer&, TColor) { log.push_back("color"); };
  EXPECT_EQ(list.Add(std::move(owned)), 1);
  EXPECT_EQ(a->Parent(), &list);
  a->SetColor(clBlack);
  a->Assign(TLayer(5, "A", clLime, TPenStyle::psDot, 2, true, false));
  // The first entry comes from Add. SetColor then raises the layer's own colour event before the
  // list's, and Assign adds nothing although it replaces id and pen.
  EXPECT_EQ(log, (std::vector<std::string>{"list A", "color", "list A"}));

  log.clear();
  // Assign has left the layer with id 5. Reorder sets it to its index, 1, and reports that, while
  // the default layer keeps 9999 and reports nothing.
  list.Reorder();
  EXPECT_EQ(list.Get(0)->ID(), 9999);
  EXPECT_EQ(a->ID(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"list A"}));
  EXPECT_EQ(list.Add(nullptr), -1);
}

TEST(LayerListTest, SetItemAssignsAndKeepsTheLayerInTheList) {
  auto list = ListOf({"A"});
  TLayer* a = list->Get(1);
  const TLayer value(7, "B", clAqua, TPenStyle::psDash, 3, false, true);
  // The values are copied into the existing layer, so the pointer a stays valid and value remains
  // outside the list.
  list->SetItem(1, value);
  EXPECT_EQ(a->Name(), "B");
  EXPECT_EQ(a->Pen(), value.Pen());
  EXPECT_EQ(a->Parent(), list.get());
  EXPECT_EQ(value.Parent(), nullptr);
  // Index 0 can be read but not assigned, which protects the default layer; 2 is one past the end.
  for (const int index : {0, 2, -1})
    EXPECT_EQ(test::MessageOf([&] { list->SetItem(index, value); }),
              "Layer list index out of bounds");
  EXPECT_EQ(test::MessageOf([&] { list->ClearLayer(1); }), "Undefined Method in Layerlist");
  EXPECT_THROW(list->ClearLayer(1), ELayerListError);
}

TEST(LayerListTest, GetNewNameTakesTheFirstFreeNumber) {
  struct Case {
    Names names;  // behind the default layer
    int result;
    std::string name;
  };
  // Candidates run from 0 to Count - 1, with the default layer counted. Layer 0 and Layer 2 make
  // Count 3, so 0, 1 and 2 are candidates and 1 is the first free. Numbers count by value, so 001
  // takes 1; text that overflows, is no number or differs in case or spacing takes none.
  const Case cases[] = {
      {{"Layer 0", "Layer 2"}, 0, "Layer 1"},
      {{}, 0, "Layer 0"},
      {{"Layer 1", "Layer 0"}, 0, "Layer 2"},   // Count - 1 layers never take all Count numbers
      {{"Layer 99", "Layer 0"}, 0, "Layer 1"},  // beyond Count: ignored
      {{"Layer x1", "Layer 0"}, 0, "Layer 1"},
      {{"Layer ", "Layer 0"}, 0, "Layer 1"},  // too short to hold a number
      {{"Layer 001", "Layer 0"}, 0, "Layer 2"},
      {{"Layer 99999999999999999999", "Layer 0"}, 0, "Layer 1"},
      {{"layer 0", "Layer1"}, 0, "Layer 0"},
  };
  for (const Case& c : cases) {
    auto list = ListOf(c.names);
    std::string name = "stale";
    EXPECT_EQ(list->GetNewName(name), c.result) << c.name;
    EXPECT_EQ(name, c.name);
  }
  TLayerList empty;
  // With Count 0 there is no candidate number, and the call returns 1 instead of 0.
  empty.ClearAll();
  std::string name = "stale";
  EXPECT_EQ(empty.GetNewName(name), 1);
  EXPECT_EQ(name, "");
}

TEST(LayerListTest, CopyLayerFindsAFreeName) {
  auto list = ListOf({"A", "copy of A"});
  TLayer* a = list->Get(1);
  std::vector<std::string> log;
  a->OnLayerNameChange = [&log](TLayer&, const std::string& n) { log.push_back(n); };
  // The prefix is repeated until the name is free: "copy of A" is taken, so a second one is added.
  TLayer* copy = list->CopyLayer(a);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "copy of copy of A");
  EXPECT_EQ(list->IndexOf(copy), 3);
  EXPECT_EQ(copy->Parent(), list.get());
  // The copy inherits the handler, which fires once with the final name; the taken name is not
  // reported.
  EXPECT_EQ(log, (std::vector<std::string>{"copy of copy of A"}));
  EXPECT_EQ(list->CopyLayer(0)->Name(), "copy of Default");
  EXPECT_EQ(list->CopyLayer(99), nullptr);
  const TLayer stranger;
  EXPECT_EQ(list->CopyLayer(&stranger), nullptr);
  EXPECT_EQ(list->CopyLayer(nullptr), nullptr);
  EXPECT_EQ(list->Count(), 5);
}

TEST(LayerListTest, DeleteHandsTheLayerOverAndNeverTheDefault) {
  auto list = ListOf({"A", "B", "C"});
  int changes = 0;
  list->OnChange = [&changes](TLayerList&, TLayer&) { ++changes; };
  // The argument is an id, not an index. 9999 belongs to the default layer and is refused just
  // like the unknown 77.
  EXPECT_EQ(list->Delete(9999), nullptr);
  EXPECT_EQ(list->Delete(77), nullptr);
  std::unique_ptr<TLayer> b = list->Delete(2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "B");
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(NamesOf(*list), (Names{"Default", "A", "C"}));
  // Destroying the list before the change exposes a leftover link: a handler still pointing at the
  // list would run on freed memory.
  list.reset();
  b->SetColor(clBlack);  // the list is gone, the layer lives on
  EXPECT_EQ(changes, 0);

  TLayerList only;
  EXPECT_EQ(only.Delete(9999), nullptr);
}

TEST(LayerListTest, ClearKeepsTheDefaultAndClearAllKeepsItAside) {
  auto list = ListOf({"A", "B"});
  list->Clear();
  EXPECT_EQ(NamesOf(*list), (Names{"Default"}));

  TLayer* const before = list->Get(0);
  // ClearAll empties the list but holds the default layer back as a detached spare, so pointers to
  // it stay valid and lookups still have an answer.
  list->ClearAll();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->GetFreeID(), 0);
  // Read through the layers: a freed one would show under AddressSanitizer.
  EXPECT_EQ(list->Get(3)->Name(), "Default");
  EXPECT_EQ(list->Get("x")->Name(), "Default");
  EXPECT_EQ(list->Get(3), before);
  EXPECT_EQ(before->Parent(), nullptr);
  EXPECT_EQ(list->Get(3)->ID(), 9999);
  EXPECT_EQ(Stored(*list).size(), 14u);

  auto owned = MakeLayer(1, "Layer0");
  TLayer* const l = owned.get();
  // The first layer added to an emptied list takes index 0 and replaces the spare as the fallback.
  EXPECT_EQ(list->Add(std::move(owned)), 0);
  EXPECT_EQ(list->Get(7), l);
  EXPECT_EQ(list->Get("x"), l);
  list->ClearAll();
  EXPECT_EQ(list->Get(7), before);  // the first spare stays
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
}

TEST(LayerListTest, CopyCopiesEveryLayer) {
  auto source = ListOf({"A", "B"});
  int changes = 0;
  // Handlers are copied with the layers, so changing the copy's width is counted here while the
  // source keeps width 1.
  source->Get(1)->OnLayerWidthChange = [&changes](TLayer&, int32_t) { ++changes; };
  const auto copy = TLayerList::Copy(*source, nullptr);
  EXPECT_EQ(NamesOf(*copy), (Names{"Default", "A", "B"}));
  EXPECT_NE(copy->Get(1), source->Get(1));
  EXPECT_EQ(copy->Get(1)->Parent(), copy.get());
  EXPECT_EQ(copy->DefaultLayer(), copy->Get(0));
  copy->Get(1)->SetWidth(3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(source->Get(1)->Width(), 1);

  TLayerList emptied;
  emptied.ClearAll();
  const auto fresh = TLayerList::Copy(emptied, nullptr);
  EXPECT_EQ(NamesOf(*fresh), (Names{"Default"}));
  EXPECT_EQ(fresh->Get(0)->PenStyle(), TPenStyle::psDot);
}

TEST(LayerListTest, LoadingPutsTheStoredLayersBehindTheDefault) {
  const Bytes record = Stored(*ListOf({"A", "B"}));
  platform::BinaryReader r(record);
  const TLayerList loaded(r, nullptr);
  EXPECT_EQ(NamesOf(loaded), (Names{"Default", "A", "B"}));
  EXPECT_EQ(loaded.Get(1)->Parent(), &loaded);
  // Storing leaves the default layer out and loading supplies one, so repeated round trips neither
  // duplicate it nor alter the bytes.
  platform::BinaryReader again(Stored(loaded));
  const TLayerList reloaded(again, nullptr);
  EXPECT_EQ(NamesOf(reloaded), (Names{"Default", "A", "B"}));
  EXPECT_EQ(Stored(reloaded), record);

  auto five = ListOf({"1", "2", "3", "4"});
  // Loading replaces the undo id along with the layers, so 3 gives way to the stored -1.
  five->SetUndoID(3);
  platform::BinaryReader three(Stored(*ListOf({"X", "Y", "Z"})));
  EXPECT_EQ(five->LoadData(three), 0);
  EXPECT_EQ(NamesOf(*five), (Names{"Default", "X", "Y", "Z"}));
  EXPECT_EQ(five->UndoID(), -1);

  TLayerList state;
  state.SetState(0x81, true);
  state.SetState(0x01, false);
  EXPECT_EQ(state.State(), 0x80);
  TLayerList stateBack;
  platform::BinaryReader s(Stored(state));
  stateBack.LoadData(s);
  EXPECT_EQ(stateBack.State(), 0x80);
}

TEST(LayerListTest, AnEmptiedListLoadsBehindItsSpareDefault) {
  TLayerList list;
  TLayer* const def = list.Get(0);
  list.ClearAll();
  platform::BinaryReader r(Stored(*ListOf({"A"})));
  // The spare default returns to index 0 ahead of the stored layers, as the same object and not a
  // new one.
  EXPECT_EQ(list.LoadData(r), 0);
  EXPECT_EQ(NamesOf(list), (Names{"Default", "A"}));
  EXPECT_EQ(list.Get(0), def);
}

TEST(LayerListTest, DamagedRecordsKeepWhatWasRead) {
  const Bytes good = Stored(*ListOf({"First", "Second"}));
  // Late enough in the second layer that the count still fits the bytes left.
  const size_t cutInSecond = 14 + (31 + 5) + 30;
  // The count sits at byte 10, lowest byte first, so keep must be at least 14.
  auto withCount = [&](uint32_t count, size_t keep) {
    Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
    for (int i = 0; i < 4; ++i)
      b[10 + i] = static_cast<uint8_t>(count >> (8 * i));
    return b;
  };
  // Byte 14 is the first layer's tag, so its name length fills bytes 15 to 18.
  Bytes hugeName = good;
  hugeName[15] = 0xFF, hugeName[16] = 0xFF, hugeName[17] = 0xFF, hugeName[18] = 0x7F;
  Bytes negativeName = hugeName;
  negativeName[18] = 0xFF;
  struct Case {
    const char* what;
    Bytes bytes;
    int result;
    Names names;
  };
  // A count of 3 needs at least 3 * 31 = 93 bytes, but 73 are left, so it is refused before even
  // First is read. A negative count loads as no layers and succeeds.
  const Case cases[] = {
      {"cut in the second layer",
       Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cutInSecond)),
       -1,
       {"Default", "First"}},
      {"cut in the header", Bytes(good.begin(), good.begin() + 5), -1, {"Default"}},
      {"huge name length", hugeName, -1, {"Default"}},
      {"negative name length", negativeName, -1, {"Default"}},
      {"huge count, 20 bytes left", withCount(0x7FFFFFFF, 34), -1, {"Default"}},
      {"count beyond the bytes left", withCount(3, good.size()), -1, {"Default"}},
      {"negative count", withCount(0xFFFFFFFF, good.size()), 0, {"Default"}},
      {"whole", good, 0, {"Default", "First", "Second"}},
  };
  for (const Case& c : cases) {
    auto list = ListOf({"old"});
    platform::BinaryReader r(c.bytes);
    int result = 0;
    const test::AllocationWatch watch;
    const Reports reports = ReportsOf([&] { result = list->LoadData(r); });
    // A small largest allocation shows that lengths and counts are checked against the remaining
    // bytes before memory is reserved.
    EXPECT_LT(watch.Largest(), 4096u) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(NamesOf(*list), c.names) << c.what;
    EXPECT_EQ(reports, c.result == 0 ? Reports{} : Reports{"Error on loading layer list?"})
        << c.what;
  }

  platform::BinaryReader cut(Bytes(good.begin(), good.begin() + cutInSecond));
  std::unique_ptr<TLayerList> loaded;
  EXPECT_EQ(ReportsOf([&] { loaded = std::make_unique<TLayerList>(cut, nullptr); }),
            Reports{"Error in load layer list?"});
  EXPECT_EQ(NamesOf(*loaded), (Names{"Default", "First"}));
}

TEST(LayerListTest, CountsAboveTheSixteenBitIndicesAreRefused) {
  Bytes bytes = Stored(TLayerList());
  bytes[10] = 0x00, bytes[11] = 0x00, bytes[12] = 0x01;  // 65,536 layers
  // The padding gives each claimed layer its 31 bytes, so the count is refused for the limit
  // alone: 65,536 plus the default layer is one too many.
  bytes.resize(bytes.size() + 65536 * 31);
  TLayerList list;
  platform::BinaryReader r(bytes);
  EXPECT_EQ(ReportsOf([&] { EXPECT_EQ(list.LoadData(r), -1); }),
            Reports{"Error on loading layer list?"});
  EXPECT_EQ(list.Count(), 1);

  TLayerList full;
  for (int i = 1; i < TLayerList::kMaxLayers; ++i)
    full.Add(MakeLayer(i, "L"));
  EXPECT_EQ(full.Count(), 65536);
  EXPECT_EQ(test::MessageOf([&] { full.Add(MakeLayer(0, "one too many")); }),
            "Layer list index out of bounds");
  EXPECT_THROW(full.CreateDefaultLayers(), ELayerListError);
  EXPECT_EQ(full.Count(), 65536);
}

TEST(LayerListTest, TheLayerFileRoundTrips) {
  const test::TempDir dir;
  const std::string file = (dir / "DefaultLayer.lay").string();
  auto list = ListOf({"A", "B"});
  list->Get(2)->SetPenStyle(TPenStyle::psDashDot);
  ASSERT_EQ(list->SaveToFile(file), 0);
  EXPECT_EQ(std::filesystem::file_size(file), Stored(*list).size());

  TLayerList back;
  EXPECT_EQ(back.LoadFromFile(file), 0);
  EXPECT_EQ(NamesOf(back), (Names{"Default", "A", "B"}));
  EXPECT_EQ(back.Get(2)->PenStyle(), TPenStyle::psDashDot);

  // A missing file leaves the three layers alone, whereas a damaged record still drops the old
  // ones.
  EXPECT_EQ(back.LoadFromFile((dir / "missing.lay").string()), -1);
  EXPECT_EQ(back.Count(), 3);
  EXPECT_EQ(list->SaveToFile((dir / "no" / "such" / "folder.lay").string()), -1);
}

TEST(LayerListTest, FreeIdentifiersWrapLikeTheStoredOnes) {
  auto list = ListOf({});
  list->Get(0)->SetID(std::numeric_limits<int32_t>::max());
  // One past the largest value wraps to the smallest instead of failing.
  EXPECT_EQ(list->GetFreeID(), std::numeric_limits<int32_t>::min());
  list->Get(0)->SetID(-5);
  EXPECT_EQ(list->GetFreeID(), -4);
}

}  // namespace
}  // namespace nelvo::view
