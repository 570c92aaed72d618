/*
 * Reads the tool definitions between M48 and the end of a drill file's header and checks the table
 * and memo made from them. A parser takes a file or ready lines, fills a grid whose row 0 holds
 * the titles and whose further rows hold one tool each, and returns a result code. The preview
 * wraps the same reading for a dialog: each opening starts afresh, and accepting leaves an answer
 * to be fetched.
 */
#include "import/DrillHeaderParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/DrillHeaderHelp.h"
#include "import/DrillHeaderPreview.h"
#include "platform/FloatText.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

using V = std::vector<std::string>;

V Row(const TToolHeaderGrid& grid, size_t row) {
  V cells;
  for (size_t column = 0; column < kToolGridColumns; ++column)
    cells.push_back(grid.Cell(row, column));
  return cells;
}

class DrillHeaderParserTest : public ::testing::Test {
protected:
  // The separator is process-wide and other tests set it to a comma, while the diameters expected
  // here are written with a point.
  void SetUp() override { platform::SetDecimalSeparator('.'); }

  int32_t parseFile(TDrillHeaderParser& parser, const V& lines) {
    const auto path = dir / "header.drl";
    test::WriteText(path, test::Joined(lines));
    return parser.LoadM72HeaderTools(path.string());
  }

  test::TempDir dir;
};

// The help text doubles as test input, so the example shown to users has to stay readable by the
// parser. It is in inches: 0.024 times 25.4 is 0.6096, shown as 0.61, and the default diameter 1
// becomes 25.40.
TEST_F(DrillHeaderParserTest, TheHelpTextGivesItsTools) {
  TDrillHeaderParser inch;
  ASSERT_EQ(parseFile(inch, DrillHeaderHelpLines()), kHeaderRead);
  const TToolHeaderGrid& grid = inch.Grid();
  EXPECT_EQ(Row(grid, 0), (V{"Tool number", "Tool name", "Diameter [mm]", "Height [mm]",
                             "Speed [rpm]", "Feed [mm/s]"}));
  EXPECT_EQ(Row(grid, 1), (V{"1", "Bohrer 3 mm", "0.61", "1000.00", "00", "00"}));
  EXPECT_EQ(Row(grid, 2), (V{"2", "", "0.71", "20.00", "00", "00"}));
  // "S00C" is one speed value; the diameter keeps its default of 1.
  EXPECT_EQ(Row(grid, 9), (V{"9", "", "25.40", "20.00", "00C", "00"}));
  // "T1 0F00": the blank ends the tool number.
  EXPECT_EQ(grid.Cell(10, 0), "1");
  EXPECT_EQ(grid.ToolCount(), 12u);
  EXPECT_EQ(grid.RowCount(), kToolGridRows);
  const V memo = inch.MemoLines();
  // One empty line and twelve tools make 13. The memo lists the last tool first and gives the
  // diameter as written, 0.024, not converted to millimetres.
  ASSERT_EQ(memo.size(), 13u);
  EXPECT_EQ(memo[0], "");
  EXPECT_EQ(memo[1], "Toolname:   Toolheight: 20  12  0.125  00  00  ");
  EXPECT_EQ(memo.back(), "Toolname: Bohrer 3 mm  Toolheight: 1000  1  0.024  00  00  ");

  V metricLines = DrillHeaderHelpLines();
  // Without this line the same numbers count as millimetres: 0.024 is shown as 0.02 and the
  // default 1 as 1.00.
  metricLines.erase(metricLines.begin() + 1);
  TDrillHeaderParser metric;
  parseFile(metric, metricLines);
  EXPECT_EQ(metric.Grid().Cell(1, 2), "0.02");
  EXPECT_EQ(metric.Grid().Cell(9, 2), "1.00");
  // Columns the grid does not have read as empty text.
  EXPECT_EQ(metric.Grid().Cell(1, 8), "");
  EXPECT_EQ(metric.Grid().Cell(500, 0), "");
}

TEST_F(DrillHeaderParserTest, OnlyTheHeaderGivesTools) {
  struct Case {
    const char* what;
    V lines;
    V numbers;
  };
  // A "%" ahead of M48 ends nothing, because reading has not begun; after M48 it does. A T with no
  // number behind it gives no tool, and a semicolon hides the rest of its line.
  const std::vector<Case> cases = {
      {"no M48", {"T1 C0.5", "M72", "T2 C1"}, {}},
      {"lines before M48", {"T1 C0.5", "%", "M48", "T2 C1"}, {"2"}},
      {"lower-case m", {"m48", "T1 C1"}, {}},
      {"percent ends it", {"M48", "T1", "%", "T2"}, {"1"}},
      {"comment", {"M48", "; T1 C1", "T2 ; T3"}, {"2"}},
      {"one character", {"M48", "T", "T5"}, {"5"}},
      {"last character", {"M48", "XT", "T5 %"}, {"5"}},
      {"open quote", {"M48", "T1 N\"open"}, {"1"}},
      {"empty lines", {"M48", "", "T1", ""}, {"1"}},
  };
  for (const Case& c : cases) {
    TDrillHeaderParser parser;
    // Finding no tools is still a successful read, so cases with an empty result expect
    // kHeaderRead too.
    EXPECT_EQ(parser.LoadM72HeaderTools(c.lines), kHeaderRead) << c.what;
    V numbers;
    // Rows count from 1 because row 0 holds the titles.
    for (size_t row = 1; row <= parser.Grid().ToolCount(); ++row)
      numbers.push_back(parser.Grid().Cell(row, 0));
    EXPECT_EQ(numbers, c.numbers) << c.what;
  }
  TDrillHeaderParser quoted;
  // The unclosed quote ends with its line and does not swallow T2, while a blank inside closed
  // quotes belongs to the name.
  quoted.LoadM72HeaderTools(V{"M48", "T1 N\"open", "T2 N\"a b\" C2"});
  EXPECT_EQ(quoted.Grid().Cell(1, 1), "open");
  EXPECT_EQ(Row(quoted.Grid(), 2), (V{"2", "a b", "2.00", "20.00", "", ""}));
}

TEST_F(DrillHeaderParserTest, FailuresGiveTheirResults) {
  TDrillHeaderParser missing;
  EXPECT_EQ(missing.LoadM72HeaderTools((dir / "missing.drl").string()), kHeaderOpenFailed);
  EXPECT_EQ(missing.MemoText(), "Failure on open/close file");
  TDrillHeaderParser folder;
  // On Linux a folder can be opened for reading but not read, which gives the read failure instead
  // of the open failure.
  EXPECT_EQ(folder.LoadM72HeaderTools(dir.path().string()), kHeaderReadFailed);
  EXPECT_EQ(folder.Grid().ToolCount(), 0u);
}

TEST_F(DrillHeaderParserTest, TheGridGrowsForEveryTool) {
  V lines = {"M48"};
  for (int i = 1; i <= 150; ++i)
    lines.push_back("T" + std::to_string(i) + " C0." + std::to_string(i));
  TDrillHeaderParser parser;
  EXPECT_EQ(parseFile(parser, lines), kHeaderRead);
  EXPECT_EQ(parser.Grid().ToolCount(), 150u);
  // The title row and 150 tools make 151 rows.
  EXPECT_EQ(parser.Grid().RowCount(), 151u);
  EXPECT_EQ(parser.Grid().Cell(150, 0), "150");
  EXPECT_EQ(parser.Grid().Cell(150, 2), "0.15");
}

TEST_F(DrillHeaderParserTest, ThePreviewReadsAfreshAndKeepsTheAnswer) {
  test::WriteText(dir / "a.drl", "M48\nT1 C1\nT2 C2\n");
  test::WriteText(dir / "b.drl", "M48\nT7 C1\n");
  TDrillHeaderPreview preview;
  EXPECT_EQ(preview.OpenTools((dir / "a.drl").string()), kHeaderRead);
  EXPECT_EQ(preview.OpenTools((dir / "b.drl").string()), kHeaderRead);
  EXPECT_EQ(preview.Grid().ToolCount(), 1u);
  EXPECT_EQ(preview.Grid().Cell(1, 0), "7");
  // The second file has one tool where the first had two; a leftover T2 in this row would mean the
  // grid was not cleared.
  EXPECT_EQ(preview.Grid().Cell(2, 0), "");
  // Speed and feed are empty, but each still brings its two blanks, which makes the four at the
  // end.
  EXPECT_EQ(preview.MemoText(), "\nToolname:   Toolheight: 20  7  1  " + std::string("    "));
  EXPECT_EQ(preview.Result(), "");
  EXPECT_FALSE(preview.Accepted());
  preview.Accept();
  EXPECT_EQ(preview.Result(), "accept");
  EXPECT_EQ(preview.OpenTools((dir / "none.drl").string()), kHeaderOpenFailed);
  EXPECT_EQ(preview.MemoText(), "Failure on open/close file");
}

}  // namespace
}  // namespace nelvo::import
