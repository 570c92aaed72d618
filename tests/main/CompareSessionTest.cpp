/*
 * Runs the two-file compare session on files written to a temporary directory. Opening both files
 * fills the labels and the cells, and RunCompare then lines them up in rows of four columns: line
 * number and text of the first file, then the same for the second. Its result counts differing
 * rows, except that an empty file or a cancelled run gives 1. Stepping between changes works on
 * the rows of the last compare.
 */
#include "main/parsercheck/CompareSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

class CompareSessionTest : public testing::Test {
protected:
  std::string Write(const std::string& name, const std::string& text) {
    // Binary mode keeps "\r\n" and "\n" exactly as the test wrote them. The temporary stream
    // closes at the end of the statement, so the file is complete before its path is returned.
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A failed ASSERT leaves only this helper; the calling test carries on.
  void Open(const std::string& one, const std::string& two) {
    ASSERT_TRUE(session.OpenFile1(Write("one.txt", one)));
    ASSERT_TRUE(session.OpenFile2(Write("two.txt", two)));
  }

  test::TempDir dir;
  TCompareSession session;
};

TEST_F(CompareSessionTest, OpeningFillsLabelsAndColumns) {
  Open("A\r\nB\r\n", "A\nX\nC\n");
  EXPECT_EQ(session.Label1(), " File1: one.txt");
  EXPECT_EQ(session.Label2(), " File2: two.txt");
  // Before a compare the row count is that of the longer file, here 3 against 2.
  EXPECT_EQ(session.RowCount(), 3);
  EXPECT_EQ(session.Cell(0, 1), "2");
  EXPECT_EQ(session.Cell(1, 1), "B");
  EXPECT_EQ(session.Cell(3, 2), "C");
  EXPECT_TRUE(session.CompareEnabled());
  EXPECT_FALSE(session.ViewEnabled());
  // A failed open keeps the previous file and its label.
  EXPECT_FALSE(session.OpenFile1((dir / "missing.txt").string()));
  EXPECT_EQ(session.Label1(), " File1: one.txt");
}

TEST_F(CompareSessionTest, CompareFillsRowsPanelsAndColours) {
  Open("A\nB\nC\nD\n", "A\nX\nC\nE\nD\n");
  // One modified row (B to X) and one added row (E) make 2.
  EXPECT_EQ(session.RunCompare(), 2);
  ASSERT_EQ(session.RowCount(), 5);
  EXPECT_EQ(session.StatusPanels()[0], " Matches: 3");
  EXPECT_EQ(session.StatusPanels()[1], " Modifies: 1");
  EXPECT_EQ(session.StatusPanels()[2], " Adds: 1");
  EXPECT_EQ(session.StatusPanels()[3], " Deletes: 0");
  EXPECT_TRUE(session.ViewEnabled());
  // Row 3 is the added line: only columns 2 and 3.
  EXPECT_EQ(session.Cell(0, 3), "");
  EXPECT_EQ(session.Cell(1, 3), "");
  EXPECT_EQ(session.Cell(2, 3), "4");
  EXPECT_EQ(session.Cell(3, 3), "E");
  // Row colours follow the kind: modified is green, added blue and, in the second pair, deleted
  // red. Unchanged text is white, and the line number column has the button colour.
  EXPECT_EQ(session.CellColor(1, 1), view::RGB(170, 255, 170));
  EXPECT_EQ(session.CellColor(3, 3), view::RGB(170, 170, 255));
  EXPECT_EQ(session.CellColor(1, 0), view::clWhite);
  EXPECT_EQ(session.CellColor(0, 1), view::clBtnFace);

  Open("A\nB\n", "A\n");
  EXPECT_EQ(session.RunCompare(), 1);
  EXPECT_EQ(session.CellColor(1, 1), view::RGB(255, 170, 170));
  EXPECT_EQ(session.Cell(2, 1), "");
}

TEST_F(CompareSessionTest, EmptyFileCountsAsADifference) {
  Open("A\n", "");
  EXPECT_FALSE(session.CompareEnabled());
  // The run counts 1 although CompareEnabled is false, and no modified row is recorded for it.
  EXPECT_EQ(session.RunCompare(), 1);
  EXPECT_EQ(session.Diff().DiffStats().modifies, 0);
}

TEST_F(CompareSessionTest, OptionsCompareAgain) {
  Open("G01 X1\nG02\n", "G01\tX1\ng02\n");
  EXPECT_EQ(session.RunCompare(), 2);
  // Each toggle compares again by itself, so the panels change without another RunCompare. Here
  // the tab now equals the space, which leaves only "G02" against "g02".
  session.ToggleIgnoreWhiteSpace();
  EXPECT_EQ(session.StatusPanels()[1], " Modifies: 1");
  session.ToggleIgnoreCase();
  EXPECT_EQ(session.StatusPanels()[0], " Matches: 2");
  session.ToggleIgnoreCase();
  EXPECT_EQ(session.StatusPanels()[0], " Matches: 1");
}

TEST_F(CompareSessionTest, CancelledCompareCountsOne) {
  std::string one, two;
  // The files share no line, which gives the diff enough work to reach the poll callback before it
  // is done.
  for (int i = 0; i < 3000; ++i) {
    one += "a" + std::to_string(i) + "\n";
    two += "b" + std::to_string(i) + "\n";
  }
  Open(one, two);
  session.Diff().SetPollCallback([this] { session.Diff().Cancel(); });
  // 1 stands for the cancelled run, not for the 3000 differing lines.
  EXPECT_EQ(session.RunCompare(), 1);
  EXPECT_TRUE(session.Diff().Cancelled());
  EXPECT_FALSE(session.CancelEnabled());
  EXPECT_FALSE(session.ViewEnabled());
}

// Rows 0-9: N N M M N N A N D N.
TEST_F(CompareSessionTest, NextAndPreviousChanges) {
  Open("1\n2\nx\ny\n5\n6\n8\nz\nq\n", "1\n2\nX\nY\n5\n6\nw\n8\nq\n");
  // The diff makes its own rows; check the kinds first.
  ASSERT_EQ(session.RunCompare(), 4);
  std::string kinds;
  // Uses the kind as an index into the string, so it relies on the values 0 to 3 meaning none,
  // add, delete and modify in that order.
  for (const auto& rec : session.Diff().Compares())
    kinds += "NADM"[rec.Kind];
  ASSERT_EQ(kinds, "NNMMNNANDN");
  // A step leaves the current block: next from 2 skips 3 and lands on 6, and previous from 6 lands
  // on 3, the near end of its block. Past the last change, next from 8 gives 9. With three visible
  // rows, going to 6 from top 0 scrolls to 6, going to 8 stops at top 7 because there are ten
  // rows, and going back to 3 from top 5 puts it at the bottom with top 1.
  struct Case {
    bool next;
    int selected, top, visible, row, newTop;  // row -1: nothing, newTop -1: no scroll
  } cases[] = {
      {true, 0, 0, 10, 2, -1},   {true, 2, 0, 10, 6, -1},  {true, 3, 0, 10, 6, -1},
      {true, 6, 0, 10, 8, -1},   {true, 8, 0, 10, 9, -1},  {true, 9, 0, 10, -1, -1},
      {true, 0, 0, 3, 2, -1},    {true, 3, 0, 3, 6, 6},    {true, 6, 4, 3, 8, 7},
      {false, 0, 0, 10, -1, -1}, {false, 9, 0, 10, 8, -1}, {false, 6, 0, 10, 3, -1},
      {false, 3, 0, 10, 0, -1},  {false, 6, 5, 3, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.next ? "next from " : "previous from ") << c.selected);
    const auto move = c.next ? session.NextChanges(c.selected, c.top, c.visible)
                             : session.PreviousChanges(c.selected, c.top, c.visible);
    if (c.row < 0) {
      EXPECT_FALSE(move.has_value());
      continue;
    }
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->row, c.row);
    EXPECT_EQ(move->topRow.value_or(-1), c.newTop);
  }
}

}  // namespace
}  // namespace nelvo::main
