/*
 * Checks the tool table grid, from filling it with tools through saving, opening and previewing to
 * writing edits back, and the tool selection built from the machine parameters. The fixture
 * supplies three tools with distinct values, so a cell shows which tool and which value it came
 * from. Most tests fill the grid first, act on it or on the ini file, and then compare cell texts,
 * file keys or the tools themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/AppDataDir.h"
#include "core/CToolList.h"
#include "machine/settings/CncParams.h"
#include "panels/ToolSelection.h"
#include "panels/ToolTableGrid.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace nelvo::panels {
namespace {

class ToolTableGridTest : public testing::Test {
protected:
  // The tool list is handed the logger's address, so log is declared before tools and outlives it.
  ToolTableGridTest() : tools(&log) {
    tools.SetToolCount(3);
    for (int i = 0; i < 3; ++i) {
      // Diameter and feed grow with i: tool 1 has 7.0 and 1001. The two corrections 0.5 and 0.25
      // show up in columns 6 and 7, and 1.5 in column 3.
      tools.SetParams(i, "Mill " + std::to_string(i), 6.0 + i, 1000 + i, 12000, 0.5, 0.25, 1.5,
                      0, 1);
    }
    params.SetToolList(&tools);
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  core::TMessageLogger log;
  core::TCToolList tools;
  machine::TCncParams params;
  // Tests share this path, so those that use it write it first; opening the stream truncates
  // whatever an earlier test left.
  std::string file = core::AppDataDir() + "tooldef.ini";
};

TEST_F(ToolTableGridTest, FillsOneRowPerToolAndLeavesTheRestEmpty) {
  TToolTableGrid grid(tools.Count());
  EXPECT_EQ(grid.RowCount(), 100);
  EXPECT_EQ(grid.Cell(0, 0), "Tool number");
  grid.Fill(&tools);
  // Row 0 holds the headings, so tool i stands in row i + 1 and row 4 is the first empty one for
  // three tools.
  EXPECT_EQ(grid.Cell(0, 1), "T00");
  EXPECT_EQ(grid.Cell(1, 1), "Mill 0");
  EXPECT_EQ(grid.Cell(2, 1), "6.00");
  EXPECT_EQ(grid.Cell(3, 1), "1.50");
  EXPECT_EQ(grid.Cell(4, 2), "1001");
  EXPECT_EQ(grid.Cell(6, 3), "0.50");
  EXPECT_EQ(grid.Cell(8, 3), "1");
  EXPECT_EQ(grid.Cell(0, 4), "");
  EXPECT_THROW(grid.Fill(nullptr), platform::Exception);
  // EXPECT_THROW discards the exception, so the call is repeated here to read its message.
  try {
    grid.Fill(nullptr);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Tool list not assigned");
  }
}

TEST_F(ToolTableGridTest, SavesTheToolKeysInOrderKeepingOtherSections) {
  {
    std::ofstream out(file);
    out << "[Foreign]\nkeep=1\n";
  }
  TToolTableGrid grid(3);
  grid.Fill(&tools);
  grid.SaveToFile(file, 3);
  const platform::IniFile ini(file);
  EXPECT_EQ(ini.ReadString("Foreign", "keep", ""), "1");
  const auto keys = ini.ReadSection("Tools");
  // Three tools with eight keys each. The ninth column, the tool number, is not a key of its own
  // but the prefix of the others.
  ASSERT_EQ(keys.size(), 24u);
  EXPECT_EQ(keys.front(), "T00_Name");
  EXPECT_EQ(keys[1], "T00_Diameter");
  EXPECT_EQ(keys.back(), "T02_Flags");
  EXPECT_EQ(ini.ReadString("Tools", "T01_Diameter", ""), "7.00");
}

TEST_F(ToolTableGridTest, OpeningTakesDefaultsForMissingKeysAndKeepsCorrections) {
  {
    std::ofstream out(file);
    // Just two keys are given. The missing feed of T01 then becomes 2000 rather than the 1001
    // already in the grid, and the missing diameter of T02 becomes 80 rather than 8.00, while the
    // corrections in columns 6 and 7 keep the grid's values.
    out << "[Tools]\nT00_Feed=1500\nT01_Name=Drill\n";
  }
  TToolTableGrid grid(3);
  grid.Fill(&tools);
  grid.OpenFromFile(file, 3);
  EXPECT_EQ(grid.Cell(4, 1), "1500");
  EXPECT_EQ(grid.Cell(4, 2), "2000");
  EXPECT_EQ(grid.Cell(1, 2), "Drill");
  EXPECT_EQ(grid.Cell(2, 3), "80");
  EXPECT_EQ(grid.Cell(6, 2), "0.50");
  EXPECT_EQ(grid.Cell(7, 2), "0.25");
  EXPECT_EQ(grid.Cell(0, 2), "T01");
  EXPECT_EQ(grid.Cell(1, 4), "");
}

// A file of another kind picked by mistake (a program, say) is refused and
// stays where it is: it is the operator's, not a settings file to set aside.
TEST_F(ToolTableGridTest, OpeningAFileOfAnotherKindRefusesItAndLeavesItAlone) {
  const std::string program = "G01 X10 Y0 F300\nG00 Z5\n";
  std::ofstream(file, std::ios::binary) << program;
  TToolTableGrid grid(3);
  grid.Fill(&tools);
  EXPECT_THROW(grid.OpenFromFile(file, 3), platform::EIniFileError);
  EXPECT_EQ(ReadAll(file), program);
  EXPECT_FALSE(std::filesystem::exists(file + ".unreadable"));
  // The refusal must come before any cell is overwritten, so the grid still shows the name it was
  // filled with.
  EXPECT_EQ(grid.Cell(1, 2), tools.Get(1)->Name());
}

TEST_F(ToolTableGridTest, WriteBackConvertsEveryCellBeforeItChangesATool) {
  TToolTableGrid grid(3);
  grid.Fill(&tools);
  grid.SetCell(6, 1, "1.25");
  // An empty cell counts as zero and a decimal comma is accepted like a point: "2,5" gives 2.5.
  grid.SetCell(7, 2, "");
  grid.SetCell(3, 3, "2,5");
  EXPECT_FALSE(grid.WriteBack(tools).has_value());
  EXPECT_DOUBLE_EQ(tools.Get(0)->KorrX(), 1.25);
  EXPECT_DOUBLE_EQ(tools.Get(1)->KorrY(), 0.0);
  EXPECT_DOUBLE_EQ(tools.Get(2)->KorrZ(), 2.5);

  // A good edit in row 1 goes together with a bad one in row 2. Converting and storing cell by
  // cell would leave tool 0 changed when the error turns up.
  grid.SetCell(6, 1, "3");
  grid.SetCell(2, 2, "abc");
  const auto bad = grid.WriteBack(tools);
  ASSERT_TRUE(bad.has_value());
  EXPECT_EQ(bad->row, 2);
  EXPECT_EQ(bad->col, 2);
  EXPECT_EQ(bad->message, "'abc' is not a valid floating point value");
  EXPECT_DOUBLE_EQ(tools.Get(0)->KorrX(), 1.25);  // row 1 came before, still untouched

  // Repairs the earlier error, so the conversion gets as far as the feed in row 3, which must be a
  // whole number.
  grid.SetCell(2, 2, "7");
  grid.SetCell(4, 3, "12.5");
  const auto badInt = grid.WriteBack(tools);
  ASSERT_TRUE(badInt.has_value());
  EXPECT_EQ(badInt->message, "'12.5' is not a valid integer value");
}

// Stands in for the preview dialog with one tool in row 1 and empty text in the other rows. Cell
// does not check col, which must lie in 0..8.
class FakePreview : public ToolHeaderPreview {
public:
  int OpenTools(const std::string&) override { return result; }
  bool ShowModalAccepted() override { return true; }
  std::string Cell(int col, int row) const override {
    static const char* cells[] = {"T1", "Drill", "0.80", "1.00", "12000", "600", "", "", ""};
    return row == 1 ? cells[col] : "";
  }
  int result = 0;
};

TEST_F(ToolTableGridTest, PreviewSpeedAndFeedTradePlaces) {
  TToolTableGrid grid(3);
  grid.Fill(&tools);
  grid.TakePreview(FakePreview(), 3);
  // The preview has 12000 in column 4 and 600 in column 5; the grid takes them crosswise.
  EXPECT_EQ(grid.Cell(4, 1), "600");
  EXPECT_EQ(grid.Cell(5, 1), "12000");
  EXPECT_EQ(grid.Cell(1, 1), "Drill");
  EXPECT_EQ(grid.Cell(6, 1), "");
  // Preview row 2 is empty, so the name "Mill 1" from the fill is replaced by nothing.
  EXPECT_EQ(grid.Cell(1, 2), "");
}

TEST_F(ToolTableGridTest, SelectionListsToolsAndChecksTheCurrentTool) {
  std::vector<std::string> trace;
  params.SetCurrentTool(1);
  const TToolSelection sel = LoadToolSelection(params, &trace);
  ASSERT_EQ(sel.Rows.size(), 3u);
  EXPECT_EQ(sel.Rows[0][0], "T00");
  EXPECT_EQ(sel.Rows[0][1], "Mill 0");
  EXPECT_EQ(sel.Rows[0][2], "6.000");
  EXPECT_EQ(sel.Selected, 1);
  EXPECT_EQ(trace.front(), "Add tool T00");
  EXPECT_EQ(trace.back(), "cbTools.count: 3");

  params.SetCurrentTool(-1);
  EXPECT_EQ(LoadToolSelection(params).Selected, -1);
  // With three tools the last index is 2, so 3 is one past the end and must throw, whereas -1 just
  // means that nothing is selected.
  params.SetCurrentTool(3);
  try {
    LoadToolSelection(params);
    // Reached when nothing was thrown; without it the test would pass silently.
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "CurrentTool: 3  tool count: 3");
  }
  machine::TCncParams none;
  EXPECT_THROW(LoadToolSelection(none), platform::Exception);
}

}  // namespace
}  // namespace nelvo::panels
