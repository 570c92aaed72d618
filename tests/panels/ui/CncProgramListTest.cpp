/*
 * Checks the program list: loading files, marking the current line, toggling breakpoints by double
 * click, and painting. The fixture writes programs to a temporary folder, loads them into a real
 * list widget and records breakpoint events for later comparison. Double clicks aim at a row's
 * rectangle, so the list must have its size and be shown before them.
 */
#include "panels/ui/CncProgramList.h"

#include <QScrollBar>
#include <QTest>
#include <fstream>
#include <vector>

#include "panels/ui/ProgramListModel.h"
#include "platform/Exceptions.h"
#include "tests/panels/ui/PanelsUiTest.h"
#include "tests/support/TempDir.h"

namespace nelvo::panels {
namespace {

// Holds copies of what the event reported, because the handler gets the line info by reference and
// the tests compare it after later events.
struct TRaised {
  int row;
  bool breakpoint;
  view::TColor color;
};

class CncProgramListTest : public PanelsUiTest {
protected:
  std::string Program(const std::string& name, const std::string& bytes) {
    const std::string file = (dir / name).string();
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  // The row must be inside the visible part of the list, since the click goes to the centre of its
  // rectangle. A plain click comes first, as with a real mouse.
  void DoubleClickRow(int row) {
    const QRect r = list.visualRect(list.Model().index(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, r.center());
  }
  void Bind() {
    list.OnBreakpointEvent = [this](TCncProgramList* sender, int row, TProgramLineInfo& info) {
      EXPECT_EQ(sender, &list);
      raised.push_back({row, info.Breakpoint(), info.Color()});
    };
  }

  test::TempDir dir;
  TCncProgramList list;
  std::vector<TRaised> raised;
};

TEST_F(CncProgramListTest, DoubleClickTogglesTheBreakpoint) {
  list.resize(300, 200);
  list.show();
  list.LoadProgram(Program("p.nc", "G00\nG01\nG02\nG03\nM30\n"));
  Bind();
  DoubleClickRow(3);
  DoubleClickRow(3);
  // The first double click sets the breakpoint and the second clears it; both are reported with
  // the new state.
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].row, 3);
  EXPECT_TRUE(raised[0].breakpoint);
  EXPECT_EQ(raised[0].color, 0u);
  EXPECT_FALSE(raised[1].breakpoint);
}

TEST_F(CncProgramListTest, EmptyNameAndUnreadableFileKeepTheRows) {
  list.resize(300, 200);
  list.show();
  list.LoadProgram(Program("p.nc", "A\nB\nC\n"));
  Bind();
  list.AnimateCodeLine(1);
  // With three rows, -1 and 3 lie outside 0..2. Both calls must leave row 1 selected.
  list.AnimateCodeLine(-1);
  list.AnimateCodeLine(3);
  EXPECT_EQ(list.SelectedRow(), 1);
  list.LoadProgram("");
  EXPECT_EQ(list.Count(), 3);
  DoubleClickRow(2);
  // The rows survive the empty name, but a double click on them no longer raises the event, even
  // though the handler is bound.
  EXPECT_TRUE(raised.empty());
  EXPECT_THROW(list.LoadProgram((dir / "missing.nc").string()), platform::EStreamError);
  // The failed load must throw before it drops the old rows.
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Model().index(2).data().toString(), "C");
}

TEST_F(CncProgramListTest, AMillionLinesLoadAndTheLastIsShown) {
  std::string bytes;
  bytes.reserve(12'000'000);
  for (int i = 0; i < 1'000'000; ++i) {
    bytes += "N" + std::to_string(i) + " G01 X1\n";
  }
  list.resize(300, 200);
  list.show();
  list.LoadProgram(Program("big.nc", bytes));
  EXPECT_EQ(list.Count(), 1'000'000);
  list.AnimateCodeLine(999999);
  // Lets pending layout and scroll events run before the position is judged.
  Settle();
  EXPECT_EQ(list.SelectedRow(), 999999);
  EXPECT_TRUE(list.viewport()->rect().intersects(list.visualRect(list.Model().index(999999))));
  EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
}

TEST_F(CncProgramListTest, ScreenshotShowsSelectionBreakpointAndGreyText) {
  list.resize(260, 140);
  list.LoadProgram(Program("p.nc", "G00 X0 Y0\nG01 X10 F500\nG01 Y10\nG02 X0 I-5\nM30\n"));
  list.show();
  Settle();
  DoubleClickRow(2);
  // Moves the selection away from row 2, so that the blue selection does not cover the red of the
  // breakpoint.
  list.AnimateCodeLine(1);
  EXPECT_FALSE(list.AnimationEnabled());
  Settle();
  const QImage shot = Screenshot(list, "program_list.png");
  // Row rectangles are relative to the viewport and the picture to the whole list, so positions
  // are shifted by the viewport's offset within it.
  const QPoint origin = list.viewport()->mapTo(&list, QPoint(0, 0));
  // Samples one pixel below the row's top edge; at x = 200 that is the row's background, right of
  // these short texts.
  auto at = [&](int row, int x) {
    const QRect r = list.visualRect(list.Model().index(row));
    return shot.pixelColor(origin + QPoint(r.left() + x, r.top() + 1));
  };
  EXPECT_EQ(at(1, 200), QColor(0, 0, 255));
  EXPECT_EQ(at(0, 200), QColor(Qt::white));
  // The breakpoint row's text stands on red; the others' text is grey.
  const QRect bp = list.visualRect(list.Model().index(2));
  bool red = false;
  bool grey = false;
  // Glyph shapes depend on the font, so the strip is searched for at least one pixel of the exact
  // colour instead of testing a fixed point.
  for (int x = 18; x < 80; ++x) {
    for (int y = 0; y < bp.height(); ++y) {
      red = red || shot.pixelColor(origin + QPoint(x, bp.top() + y)) == QColor(255, 0, 0);
      const QRect r0 = list.visualRect(list.Model().index(0));
      grey = grey || shot.pixelColor(origin + QPoint(x, r0.top() + y)) == QColor(128, 128, 128);
    }
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(grey);
}

}  // namespace
}  // namespace nelvo::panels
