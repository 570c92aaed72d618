/*
 * Checks the two tables that tie names from imported data to a project: one maps import layer
 * names to layers, the other maps layer names to tools. A fresh table holds default rows, which
 * find their targets by name once the project's lists are given, while moving a filled table to
 * other lists goes by position. Records are stored in memory, cut or altered at known offsets and
 * loaded again, so the byte positions used here depend on the stored layout. Failures come back as
 * negative codes, some of them with a message that ReportsOf collects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "modeller/LayerAssignmentList.h"
#include "modeller/ToolAssignmentList.h"
#include "modeller/ToolList.h"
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
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Reduces a table to its name pairs, so that tables bound to different lists, or to none, can be
// compared without their pointers.
Pairs RowsOf(const TLayerAssignmentList& table) {
  Pairs rows;
  for (const auto& row : table.FilterConfigItemList())
    rows.emplace_back(row->ImportLayerName(), row->InternalLayerName());
  return rows;
}

Pairs RowsOf(const TToolAssignmentList& table) {
  Pairs rows;
  for (const auto& row : table.ToolAssignmentList())
    rows.emplace_back(row->LayerName(), row->ToolName());
  return rows;
}

// The layer and tool lists of a new project.
struct ProjectLists {
  ProjectLists() : tools(&layers, nullptr) {
    // The two ids differ, so a check on a table can tell which list an id came from. Filling the
    // lists afterwards leaves both ids as set here.
    layers.SetUndoID(21);
    tools.SetUndoID(34);
    layers.SetDefaultLayers(true);
    tools.CreateDefaultTools();
  }
  // Must stay declared before tools, which receives its address: members are built in this order
  // and destroyed in reverse, so the layers outlive the tools.
  view::TLayerList layers;
  TToolList tools;
};

const Pairs kDefaultToolRows = {
    {"fast positioning", "Tool 0"}, {"arbitration", "Tool 1"}, {"scrubbing", "Tool 2"}};

TEST(LayerAssignmentListTest, DefaultRowsBindByNameAndUnknownNamesGiveTheDefaultLayer) {
  const TLayerAssignmentList unbound;
  EXPECT_EQ(RowsOf(unbound),
            (Pairs{{"T0", "T0"}, {"T1", "T1"}, {"T2", "T2"}, {"T3", "T3"}, {"T4", "T4"}}));
  // Without a layer list there is no default layer to fall back on, so even a name that has a row
  // gives null.
  EXPECT_EQ(unbound.GetLayer("T0"), nullptr);

  ProjectLists p;
  TLayerAssignmentList table(&p.layers, nullptr);
  EXPECT_EQ(table.DefaultLayer(), p.layers.DefaultLayer());
  EXPECT_EQ(table.GetLayer("T9"), p.layers.DefaultLayer());
  EXPECT_EQ(table.GetLayer("T1"), p.layers.Get("T1"));
  EXPECT_EQ(table.LayerListUndoID(), 21);

  std::vector<std::string> changed;
  table.OnChange = [&changed](TLayerAssignmentList&, TFilterConfigItem& row) {
    changed.push_back(row.ImportLayerName());
  };
  // Adds a second row named T1 at index 5, behind the five default rows. One SetLayer call must
  // then rebind both rows, 1 and 5.
  table.Add(std::make_unique<TFilterConfigItem>("T1", "T1"));
  EXPECT_EQ(table.SetLayer("T1", p.layers.Get("Kontur")), 0);
  EXPECT_EQ(table.FilterConfigItemList()[1]->InternalLayerName(), "Kontur");
  EXPECT_EQ(table.FilterConfigItemList()[5]->Layer(), p.layers.Get("Kontur"));
  // A name without a row gives -1, whereas a null layer for an existing row is accepted and
  // unbinds that row.
  EXPECT_EQ(table.SetLayer("T7", nullptr), -1);
  EXPECT_EQ(table.SetLayer("T2", nullptr), 0);
  EXPECT_EQ(table.FilterConfigItemList()[2]->InternalLayerName(), "unknown internal layer");
  // Over the Add and the four SetLayer calls of this table the event arrives once: two rows of one
  // name make one report, and unbinding T2 makes none.
  EXPECT_EQ(changed, (std::vector<std::string>{"T1"}));
}

TEST(LayerAssignmentListTest, AnUnboundRowIsStoredAsUnknownAndLoadsOnTheDefaultLayer) {
  ProjectLists p;
  TLayerAssignmentList table(&p.layers, nullptr);
  table.SetLayer("T3", nullptr);
  const Bytes record = test::StoredBytes(table);

  Bytes row3;
  test::AppendWide(row3, "T3");
  // The stored text is spelled differently from the "unknown internal layer" that a live row
  // shows. It is part of the record, so changing the spelling here makes the search below fail.
  test::AppendWide(row3, "unknown unternal layer");
  EXPECT_NE(std::search(record.begin(), record.end(), row3.begin(), row3.end()), record.end());

  TLayerAssignmentList loaded(&p.layers, nullptr);
  ASSERT_EQ(test::LoadDataOf(loaded, record), 0);
  // The new table already had five default rows; five after loading, not ten, shows that the
  // record replaces them.
  ASSERT_EQ(loaded.FilterConfigItemList().size(), 5u);
  // The stored text names no layer of the project, so the row that was saved unbound comes back on
  // the default layer.
  EXPECT_EQ(loaded.GetLayer("T3"), p.layers.DefaultLayer());
  EXPECT_EQ(loaded.GetLayer("T4"), p.layers.Get("T4"));

  platform::BinaryReader r(record);
  const auto viaLoad = TLayerAssignmentList::Load(r, &p.layers);
  EXPECT_EQ(viaLoad->GetLayer("T3"), p.layers.DefaultLayer());
  EXPECT_EQ(viaLoad->GetLayer("T0"), p.layers.Get("T0"));
}

TEST(LayerAssignmentListTest, AttachByPositionAndTheFiles) {
  ProjectLists p;
  TLayerAssignmentList table(&p.layers, nullptr);
  view::TLayerList renamed;
  // The new names L1, L2 and so on include no T0, so whatever T0 is bound to after Attach can come
  // only from its position.
  for (int i = 1; i < p.layers.Count(); ++i) {
    renamed.Add(std::make_unique<view::TLayer>(i, "L" + std::to_string(i), view::clRed,
                                               view::TPenStyle::psSolid, 1, true, false));
  }
  // Default-set layers have no parent and no position of their own.
  view::TLayer* const t0 = p.layers.Get("T0");
  ASSERT_EQ(table.Attach(&p.layers, &renamed), 0);
  EXPECT_EQ(table.GetLayer("T0"), renamed.Get(p.layers.IndexOf(t0)));
  EXPECT_EQ(table.LayerList(), &renamed);
  EXPECT_EQ(table.AttachByName(nullptr), -1);

  TLayerAssignmentList noList;
  // The missing layer list is noticed whatever the file holds, so "x" need not exist.
  EXPECT_EQ(nelvo::test::MessageOf([&] { noList.LoadFromFile("x"); }), "Layerlist not defined");

  nelvo::test::TempDir dir;
  const std::string file = (dir / "layers.lay").string();
  ASSERT_EQ(table.SaveToFile(file), 0);
  TLayerAssignmentList reread(&renamed, nullptr);
  // Drops the default rows first, so the rows compared below can come only from the file.
  reread.Clear();
  ASSERT_EQ(reread.LoadFromFile(file), 0);
  EXPECT_EQ(RowsOf(reread), RowsOf(table));
  // A damaged file reads as a failure, not as success.
  const Bytes cut = test::Cut(test::StoredBytes(table), 20);
  // The 20 bytes kept are the 12 before the row count, the count itself and four bytes of the
  // first row, so the record promises rows that it does not contain.
  platform::BinaryWriter cutFile;
  cutFile.WriteBytes(cut);
  cutFile.SaveToFile((dir / "cut.lay").string());
  int result = 0;
  EXPECT_EQ(ReportsOf([&] { result = reread.LoadFromFile((dir / "cut.lay").string()); }),
            (Reports{"Error in loading layer assignment list?"}));
  EXPECT_EQ(result, -1);
  reread.Clear();
  // An empty table is refused before a file is made, so an export of nothing leaves no file
  // behind.
  EXPECT_EQ(reread.SaveToFile((dir / "none.lay").string()), -2);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.lay"));
}

TEST(ToolAssignmentListTest, DefaultRowsBindInANewProjectAndSurviveStoreAndLoad) {
  const TToolAssignmentList unbound;
  EXPECT_EQ(RowsOf(unbound), kDefaultToolRows);
  // The first row serves as the default assignment, the one that a lookup of an unknown layer name
  // falls back on.
  EXPECT_EQ(unbound.DefaultToolAssignment(), unbound.ToolAssignmentList().front().get());
  EXPECT_EQ(unbound.ToolListUndoID(), -1);

  ProjectLists p;
  TToolAssignmentList table(&p.layers, &p.tools, nullptr);
  const auto& rows = table.ToolAssignmentList();
  ASSERT_EQ(rows.size(), 3u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->Layer(), p.layers.Get(kDefaultToolRows[i].first)) << i;
    EXPECT_EQ(rows[i]->Tool(), p.tools.Get(kDefaultToolRows[i].second)) << i;
    // The two comparisons above would also hold if both sides were null; this one proves that the
    // tool was really found.
    EXPECT_NE(rows[i]->Tool(), nullptr);
  }
  EXPECT_EQ(table.GetAssignment("scrubbing"), rows[2].get());
  // An unknown name gives the default row itself, not null.
  EXPECT_EQ(table.GetAssignment("nothing"), rows[0].get());

  const Bytes record = test::StoredBytes(table);
  TToolAssignmentList loaded(&p.layers, &p.tools, nullptr);
  ASSERT_EQ(test::LoadDataOf(loaded, record), 0);
  EXPECT_EQ(RowsOf(loaded), kDefaultToolRows);
  // The undo ids of both lists pass through the record: 21 from the layers, 34 from the tools.
  EXPECT_EQ(loaded.LayerListUndoID(), 21);
  EXPECT_EQ(loaded.ToolListUndoID(), 34);
  EXPECT_EQ(loaded.ToolAssignmentList()[1]->Tool(), p.tools.Get("Tool 1"));
  // The default row went with the old rows.
  EXPECT_EQ(loaded.GetAssignment("nothing"), nullptr);

  // Rows are bound once both lists are present. With layers alone even the layer side stays null.
  TToolAssignmentList oneList(&p.layers, nullptr, nullptr);
  EXPECT_EQ(oneList.ToolAssignmentList()[0]->Layer(), nullptr);
}

TEST(ToolAssignmentListTest, RebindingByPositionKeepsTheNames) {
  ProjectLists p;
  TToolAssignmentList table(&p.layers, &p.tools, nullptr);
  ProjectLists q;
  // Position 1 holds "Tool 0" in a new project. Renaming it in q makes a lookup by name fail, so
  // the copy can reach this tool only by position.
  q.tools.Get(1)->SetName("other name");
  const auto copy = TToolAssignmentList::Copy(table, &q.layers, &q.tools, nullptr);
  // The rows keep their stored names although the tool now bound to the first row is called "other
  // name".
  EXPECT_EQ(RowsOf(*copy), kDefaultToolRows);
  EXPECT_EQ(copy->ToolAssignmentList()[0]->Tool(), q.tools.Get(1));
  EXPECT_EQ(copy->ToolList(), &q.tools);
  EXPECT_EQ(copy->DefaultToolAssignment(), copy->ToolAssignmentList()[0].get());

  TToolAssignmentList empty;
  empty.Clear();
  empty.SetLayerList(&p.layers);
  EXPECT_TRUE(empty.ToolAssignmentList().empty());
  // Setting the second list completes the pair, and an empty table then gains one row on the
  // default tool. After the layer list alone it was still empty.
  empty.SetToolList(&p.tools);
  ASSERT_EQ(empty.ToolAssignmentList().size(), 1u);
  EXPECT_EQ(empty.ToolAssignmentList()[0]->Tool(), p.tools.DefaultTool());
}

TEST(ToolAssignmentListTest, FilesRefuseEmptyTablesAndDamage) {
  ProjectLists p;
  nelvo::test::TempDir dir;
  TToolAssignmentList empty;
  empty.Clear();
  EXPECT_EQ(empty.SaveToFile((dir / "t.tas").string()), -2);
  EXPECT_FALSE(std::filesystem::exists(dir / "t.tas"));
  platform::BinaryWriter w;
  // Store refuses an empty table with the same -2 as SaveToFile, so such a record has to be put
  // together by hand further down.
  EXPECT_EQ(empty.Store(w), -2);

  TToolAssignmentList table(&p.layers, &p.tools, nullptr);
  const std::string file = (dir / "t.tas").string();
  ASSERT_EQ(table.SaveToFile(file), 0);
  TToolAssignmentList reread(&p.layers, &p.tools, nullptr);
  ASSERT_EQ(reread.LoadFromFile(file), 0);
  EXPECT_EQ(RowsOf(reread), kDefaultToolRows);
  EXPECT_EQ(reread.LoadFromFile((dir / "missing").string()), -2);

  // A stored table of no rows reads as a failure.
  Bytes noRows = test::Cut(test::StoredBytes(table), 16);
  // The 16 bytes kept end right before the row count, so these four zero bytes say "no rows"
  // behind an otherwise intact beginning.
  test::AppendInt32(noRows, 0);
  platform::BinaryWriter noRowsFile;
  noRowsFile.WriteBytes(noRows);
  noRowsFile.SaveToFile((dir / "empty.tas").string());
  EXPECT_EQ(reread.LoadFromFile((dir / "empty.tas").string()), -2);
}

TEST(AssignmentListTest, EveryCutAndAHugeCountFailCleanly) {
  ProjectLists p;
  TLayerAssignmentList layerTable(&p.layers, nullptr);
  TToolAssignmentList toolTable(&p.layers, &p.tools, nullptr);
  const Bytes layerRecord = test::StoredBytes(layerTable);
  const Bytes toolRecord = test::StoredBytes(toolTable);

  // Stops short of the full size, so each pass loads a true prefix, from zero bytes up to one byte
  // less than the record. A new table per pass keeps an earlier failure from influencing the next.
  for (size_t n = 0; n < layerRecord.size(); ++n) {
    TLayerAssignmentList t(&p.layers, nullptr);
    int result = 0;
    const Reports shown =
        ReportsOf([&] { result = test::LoadDataOf(t, test::Cut(layerRecord, n)); });
    EXPECT_EQ(result, -1) << n;
    EXPECT_EQ(shown, (Reports{"Error in loading layer assignment list?"})) << n;
  }
  for (size_t n = 0; n < toolRecord.size(); ++n) {
    TToolAssignmentList t(&p.layers, &p.tools, nullptr);
    int result = 0;
    const Reports shown =
        ReportsOf([&] { result = test::LoadDataOf(t, test::Cut(toolRecord, n)); });
    // Damage gives -3 for the tool table but -1 for the layer table, so callers cannot share one
    // check for a particular code.
    EXPECT_EQ(result, -3) << n;
    EXPECT_EQ(shown, (Reports{"Error in loading tool assignment list?"})) << n;
  }

  // The row count sits at offset 12 in a layer record and at offset 16 in a tool record. Both are
  // replaced by 2147483647, the largest signed 32-bit value.
  Bytes hugeLayers = test::Cut(layerRecord, 12);
  test::AppendInt32(hugeLayers, 0x7FFFFFFF);
  Bytes hugeTools = test::Cut(toolRecord, 16);
  test::AppendInt32(hugeTools, 0x7FFFFFFF);
  // Keeping 20 bytes leaves the true count of three rows in place, so the loader gets past it and
  // meets the huge length of the first name instead.
  Bytes hugeName = test::Cut(toolRecord, 20);
  test::AppendInt32(hugeName, 0x7FFFFFFF);
  // Starts after the damaged records are built, so their own buffers do not count towards the
  // limit.
  const nelvo::test::AllocationWatch watch;
  ReportsOf([&] {
    EXPECT_EQ(test::LoadDataOf(layerTable, hugeLayers), -1);
    EXPECT_EQ(test::LoadDataOf(toolTable, hugeTools), -3);
    // Makes sure the last load starts from a table with a row in it, whatever the failed load
    // before has left.
    toolTable.Add(TToolAssignmentItem::Named("a", "b"));
    EXPECT_EQ(test::LoadDataOf(toolTable, hugeName), -3);
  });
  // A loader that reserved memory from the count or length it read would go far beyond 4096 bytes
  // before noticing that the data ends.
  EXPECT_LT(watch.Largest(), 4096u);
}

}  // namespace
}  // namespace nelvo::modeller
