/*
 * Pins down the tool list: lookup by index and name, adding, deleting and renumbering, copying,
 * and the byte layout used in project records and in the tool file. Position 0 holds a default
 * tool that serves as the answer for a bad index, survives Clear and is left out of stored
 * records. Tools refer to layers of a separate layer list, stored by position and looked up again
 * on loading. The last test feeds shortened and falsified records to the loader and expects a
 * failure result with one message.
 */
#include "modeller/ToolList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "tests/modeller/ModellerTestSupport.h"
#include "tests/platform/AllocationWatch.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"
#include "view/LayerList.h"

namespace nelvo::modeller {
namespace {

using test::Bytes;
using test::Reports;
using test::ReportsOf;
using Names = std::vector<std::string>;

Names NamesOf(const TToolList& list) {
  Names names;
  for (const auto& tool : list.ToolList())
    names.push_back(tool->Name());
  return names;
}

// A project's tool list: the default layers, then the ten default tools.
struct ProjectTools {
  // The layers come first both as a member and in the calls: the tool list takes their address,
  // and the default tools take their layer from the filled list.
  ProjectTools() : tools(&layers, nullptr) {
    layers.SetDefaultLayers(true);
    tools.CreateDefaultTools();
  }
  view::TLayerList layers;
  TToolList tools;
};

// The default tool takes position 0, so "Tool 3" sits at index 4 and "Tool 9" at index 10.
const Names kProjectToolNames = {"Default tool", "Tool 0", "Tool 1", "Tool 2", "Tool 3", "Tool 4",
                                 "Tool 5",       "Tool 6", "Tool 7", "Tool 8", "Tool 9"};

// The name is a character count followed by two bytes per character, numbers are little-endian,
// and the other fields have a fixed size. "Tool 0" takes 4 + 12 bytes and the remaining fields 62,
// which gives 78.
TEST(ToolTest, ToolZeroOfAProjectStoresItsSeventyEightBytes) {
  ProjectTools p;
  platform::BinaryWriter w;
  p.tools.Get(1)->Store(w);
  const Bytes expected = {
      0x06,                                                                            // class tag
      0x06, 0x00, 0x00, 0x00, 'T',  0,    'o',  0,    'o', 0, 'l', 0, ' ', 0, '0', 0,  // name
      0x00, 0x00, 0x00, 0x00,                                                          // id
      0,    0,    0,    0,    0,    0,    0,    0,                                     // width
      0x64, 0x00, 0x00, 0x00,                                                          // speed
      0x64, 0x00, 0x00, 0x00,                                                          // feed
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34, 0x40,                                  // height 20
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,                                  // diameter 1
      0x00, 0x00,                                                                      // state
      0,    0,    0,    0,    0,    0,    0,    0,    0,   0, 0,   0, 0,   0, 0,   0,  // depth, zUp
      0x03,                                                                            // tpUnknown
      0x01, 0x00,              // layer state
      0x00, 0x00, 0x00, 0x00,  // layer index
  };
  EXPECT_EQ(w.Data(), expected);
  EXPECT_EQ(w.Size(), 78u);
}

TEST(ToolTest, ConstructorsAndAssignTakeTheirFieldsOnly) {
  const TTool plain;
  EXPECT_EQ(plain.Name(), "tool not defined");
  EXPECT_EQ(plain.ToolType(), TTooltype::tpUnknown);
  EXPECT_EQ(plain.Layer(), nullptr);

  // The tool type tpNoTool overrides the name passed in.
  const TTool none(4, "cutter", TTooltype::tpNoTool, 1, 10, 20, 3.0, 2.0, nullptr);
  EXPECT_EQ(none.Name(), "no Tool");

  TTool source(7, "mill", TTooltype::tpToolMillingCutter, 2, 1000, 300, 25.0, 6.0, nullptr);
  // Depth, zUp and state are set to values other than their defaults, so the checks below can tell
  // that the copy did not take them over.
  source.SetDepth(-3.0);
  source.SetzUp(5.0);
  source.SetState(4, true);
  const auto copy = TTool::Copy(source);
  EXPECT_EQ(copy->ID(), 7);
  EXPECT_EQ(copy->Name(), "mill");
  EXPECT_EQ(copy->ToolType(), TTooltype::tpToolMillingCutter);
  EXPECT_EQ(copy->Speed(), 1000);
  EXPECT_EQ(copy->Diameter(), 6.0);
  // What Assign leaves alone.
  EXPECT_EQ(copy->Depth(), 0.0);
  EXPECT_EQ(copy->zUp(), 0.0);
  EXPECT_EQ(copy->State(), 0);
}

TEST(ToolListTest, ANewListHoldsItsDefaultToolAndAnswersWithIt) {
  TToolList list;
  ASSERT_EQ(list.Count(), 1);
  TTool* const def = list.DefaultTool();
  EXPECT_EQ(def->Name(), "Default tool");
  EXPECT_EQ(def->ID(), 9999);
  // Bit 0 of the state is set on the default tool.
  EXPECT_EQ(def->State() & 1, 1);
  EXPECT_EQ(def->Parent(), &list);
  EXPECT_EQ(list.NameReserved("Default tool"), 0);

  ProjectTools p;
  EXPECT_EQ(NamesOf(p.tools), kProjectToolNames);
  // Get never fails on a bad index while the default tool exists: a negative, a one-past-the-end
  // and a huge index are answered with it.
  for (const int index : {-1, p.tools.Count(), std::numeric_limits<int>::max()}) {
    EXPECT_EQ(p.tools.Get(index), p.tools.DefaultTool()) << index;
    EXPECT_EQ(p.tools.Get(index)->ID(), 9999) << index;
  }
  EXPECT_EQ(p.tools.Get(1)->Layer(), p.layers.Get(0));
  EXPECT_EQ(p.tools.Get("Tool 3"), p.tools.Get(4));
  // Lookup by name is case-sensitive and gives null on a miss, not the default tool.
  EXPECT_EQ(p.tools.Get("tool 3"), nullptr);
  // The field getters are stricter than Get and throw for the same indexes.
  for (const int index : {-1, p.tools.Count()}) {
    EXPECT_EQ(nelvo::test::MessageOf([&] { p.tools.GetName(index); }),
              "Tool list index out of bounds");
    EXPECT_EQ(nelvo::test::MessageOf([&] { p.tools.GetDepth(index); }),
              "Tool list index out of bounds");
  }
  // Index 0 is valid for reading but not for replacing, which protects the default tool.
  for (const int index : {0, p.tools.Count()}) {
    EXPECT_EQ(nelvo::test::MessageOf([&] { p.tools.SetItem(index, TTool()); }),
              "Tool list index out of bounds");
  }
  EXPECT_EQ(nelvo::test::MessageOf([&] { p.tools.ClearTool(1); }), "Undefined Method in ToolList");
}

TEST(ToolListTest, GetNewNameProposesTheFirstFreeLayerNumber) {
  std::string name;
  ProjectTools p;
  // No project tool has a name of the form "Layer n", so number 0 is free.
  EXPECT_EQ(p.tools.GetNewName(name), 0);
  EXPECT_EQ(name, "Layer 0");

  TToolList list;
  // The numbers 0 and 2 are taken, leaving 1 as the first gap. "x" is not a number and the long
  // one does not fit a 32-bit integer; neither may disturb the search.
  for (const char* taken : {"Layer 0", "Layer 2", "Layer x", "Layer 99999999999999999"})
    list.Add(std::make_unique<TTool>(1, taken, TTooltype::tpUnknown, 1, 1, 1, 1.0, 1.0, nullptr));
  EXPECT_EQ(list.GetNewName(name), 0);
  EXPECT_EQ(name, "Layer 1");

  // Unlike Clear, ClearAll removes the default tool too. Get then has nothing to fall back on and
  // returns null, and GetNewName reports 1 with an emptied name.
  list.ClearAll();
  EXPECT_EQ(list.GetNewName(name), 1);
  EXPECT_EQ(name, "");
  EXPECT_EQ(list.Get(0), nullptr);
  // An empty string counts as a number, so a caller that needs digits must check for emptiness
  // itself.
  EXPECT_TRUE(IsNumber(""));
  EXPECT_FALSE(IsNumber("1a"));
}

TEST(ToolListTest, DeleteClearAndReorderKeepTheDefaultTool) {
  TToolList list;
  int changes = 0;
  list.OnChange = [&changes](TToolList&, TTool&) { ++changes; };
  // ID 5 is used twice on purpose: IDs need not be unique, and one Delete(5) removes both tools.
  // Adding calls OnChange once per tool.
  for (const int id : {3, 5, 5, 7})
    list.Add(std::make_unique<TTool>(id, "t" + std::to_string(id), TTooltype::tpUnknown, 1, 1, 1,
                                     1.0, 1.0, nullptr));
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(list.Delete(5), 0);
  EXPECT_EQ(NamesOf(list), (Names{"Default tool", "t3", "t7"}));
  EXPECT_EQ(list.Delete(5), -1);
  // The default tool cannot be deleted by its ID, even when it is the last one left.
  EXPECT_EQ(list.Delete(9999), -1);
  // Reorder sets the IDs to the positions, so the tool with ID 7, now at index 2, gets ID 2. The
  // default tool keeps 9999.
  list.Reorder();
  EXPECT_EQ(list.Get(2)->ID(), 2);
  EXPECT_EQ(list.Get(0)->ID(), 9999);
  list.Get(1)->OnToolChanged(*list.Get(1));
  // Four adds and this one notification make 5, so neither Delete nor Reorder called OnChange.
  EXPECT_EQ(changes, 5);
  list.Delete(1);
  list.Clear();
  EXPECT_EQ(NamesOf(list), (Names{"Default tool"}));
  EXPECT_EQ(list.Delete(9999), -1);
}

TEST(ToolListTest, CopyAndDefaultToolsRebuildTheList) {
  ProjectTools p;
  // The two undo IDs differ so that a copy taking the wrong one would show. The layers get theirs
  // before Attach, and the copy reports that value, 5.
  p.tools.SetUndoID(8);
  p.layers.SetUndoID(5);
  p.tools.Attach(&p.layers);
  const auto copy = TToolList::Copy(&p.tools, nullptr, nullptr);
  EXPECT_EQ(NamesOf(*copy), kProjectToolNames);
  EXPECT_EQ(copy->DefaultTool(), copy->Get(0));
  // The copy's default tool must be its own first entry; a pointer into the source list would
  // dangle once the source is gone.
  EXPECT_NE(copy->DefaultTool(), p.tools.DefaultTool());
  EXPECT_EQ(copy->Get(4)->Parent(), copy.get());
  EXPECT_EQ(copy->LayerListUndoID(), 5);
  EXPECT_EQ(NamesOf(*TToolList::Copy(nullptr, nullptr, nullptr)), (Names{"Default tool"}));

  TToolList list;
  // This extra tool must vanish, because generating the defaults rebuilds the list instead of
  // adding to it.
  list.Add(std::make_unique<TTool>());
  list.SetDefaultTools(true);
  EXPECT_TRUE(list.GenerateDefaultTools());
  EXPECT_EQ(NamesOf(list), kProjectToolNames);
  // Without a layer list the default tools are still made, with no layer.
  EXPECT_EQ(list.Get(5)->Layer(), nullptr);
  EXPECT_EQ(list.Attach(nullptr), -1);
}

TEST(ToolListTest, StoreAndLoadDataReproduceTheToolsWithTheirLayers) {
  // Layers of the default set have no parent list and are stored as
  // position 0; an added layer is stored by its position.
  ProjectTools p;
  // Used for both layer lists so that they hold the same layers at the same positions, which is
  // what a stored position relies on.
  const auto addLayer = [](view::TLayerList& layers) {
    return layers.Get(layers.Add(std::make_unique<view::TLayer>(
        77, "engraving", view::clRed, view::TPenStyle::psSolid, 1, true, false)));
  };
  view::TLayer* const engraving = addLayer(p.layers);
  p.tools.Get(3)->SetDepth(-2.5);
  p.tools.Add(std::make_unique<TTool>(42, "engraver", TTooltype::tpToolMillingCutter, 1, 9000, 120,
                                      18.0, 0.3, engraving));
  const Bytes record = test::StoredBytes(p.tools);
  EXPECT_EQ(p.tools.Get(11)->LayerListIndexOf(), 25);

  // A second layer list shows that the loader resolves positions in the list it was given: the
  // tools must point into otherLayers and not to the layers they were stored with.
  view::TLayerList otherLayers;
  otherLayers.SetDefaultLayers(true);
  view::TLayer* const otherEngraving = addLayer(otherLayers);
  TToolList loaded(&otherLayers, nullptr);
  ASSERT_EQ(test::LoadDataOf(loaded, record), 0);
  ASSERT_EQ(loaded.Count(), p.tools.Count());
  // Starts at 1 because the default tool is not in the record; the loading list keeps its own.
  for (int i = 1; i < loaded.Count(); ++i) {
    EXPECT_EQ(loaded.Get(i)->Name(), p.tools.Get(i)->Name());
    EXPECT_EQ(loaded.Get(i)->Parent(), &loaded);
  }
  EXPECT_EQ(loaded.Get(1)->Layer(), otherLayers.Get(0));
  EXPECT_EQ(loaded.Get(11)->Layer(), otherEngraving);
  EXPECT_EQ(loaded.Get(3)->Depth(), -2.5);

  // A list with just its default tool stores 18 bytes, none of them for that tool. Loading it into
  // the filled list drops the earlier tools, so loading replaces and does not append.
  TToolList onlyDefault;
  const Bytes empty = test::StoredBytes(onlyDefault);
  EXPECT_EQ(empty.size(), 18u);
  ASSERT_EQ(test::LoadDataOf(loaded, empty), 0);
  EXPECT_EQ(NamesOf(loaded), (Names{"Default tool"}));

  platform::BinaryReader reader(record);
  const auto viaLoad = TToolList::Load(reader, &p.layers);
  EXPECT_EQ(NamesOf(*viaLoad), NamesOf(p.tools));
}

TEST(ToolListTest, TheDefaultToolFileHoldsTheTenDefaultTools) {
  ProjectTools p;
  // An earlier file is removed first, so the size below can come only from this save.
  std::filesystem::remove(StdToollistPath());
  ASSERT_EQ(p.tools.SaveToFile(StdToollistPath()), 0);
  // 18 bytes of list header and ten tools of 78 bytes each make 798.
  EXPECT_EQ(std::filesystem::file_size(StdToollistPath()), 798u);

  TToolList loaded;
  ASSERT_EQ(loaded.LoadFromFile(StdToollistPath()), 0);
  EXPECT_EQ(NamesOf(loaded), kProjectToolNames);
  EXPECT_EQ(loaded.Get(10)->ID(), 9);

  nelvo::test::TempDir dir;
  EXPECT_EQ(loaded.LoadFromFile((dir / "missing.tol").string()), -1);
  // Saving does not create the missing folder "no"; it fails with -1.
  EXPECT_EQ(p.tools.SaveToFile((dir / "no" / "such.tol").string()), -1);
}

TEST(ToolListTest, ACutOrDamagedRecordFailsWithOneMessage) {
  ProjectTools p;
  const Bytes record = test::StoredBytes(p.tools);
  TToolList list;
  int result = 0;
  // 40 bytes cover the 18-byte header and 22 bytes of the first tool, so the data ends in the
  // middle of a tool. That must give a single message, however deep in the reading it happens.
  const Reports shown = ReportsOf([&] { result = test::LoadDataOf(list, test::Cut(record, 40)); });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(shown, (Reports{"Error in Tool list?"}));

  // No shorter beginning of the record may pass as a complete list, not even one that ends exactly
  // between two tools.
  for (size_t n = 0; n < record.size(); ++n) {
    TToolList cut;
    ReportsOf([&] { result = test::LoadDataOf(cut, test::Cut(record, n)); });
    EXPECT_EQ(result, -1) << n;
  }

  // The header's last four bytes are the tool count. Keeping 14 bytes and adding the largest
  // 32-bit value claims some two thousand million tools with none following.
  Bytes huge = test::Cut(record, 14);
  test::AppendInt32(huge, 0x7FFFFFFF);
  {
    const nelvo::test::AllocationWatch watch;
    ReportsOf([&] { result = test::LoadDataOf(list, huge); });
    // The count must not be trusted for reserving memory: no single allocation may reach 4096
    // bytes before the reader notices the end of the data.
    EXPECT_LT(watch.Largest(), 4096u);
  }
  EXPECT_EQ(result, -1);
  platform::BinaryReader hugeReader(huge);
  // The static Load reports a text of its own, different from the one LoadData shows.
  EXPECT_EQ(ReportsOf([&] { TToolList::Load(hugeReader, nullptr); }),
            (Reports{"Error in load tool list?"}));
}

}  // namespace
}  // namespace nelvo::modeller
