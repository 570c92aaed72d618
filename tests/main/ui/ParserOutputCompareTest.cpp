/*
 * Checks the comparison of parser output, first with two files, then with two folders, and last
 * through the whole self-test run on a main window. Inputs are written or copied into temporary
 * folders, and results are read back from labels, grid pixels, menu states and the written
 * Parser.txt. The folder comparison and the self-test return only when the run is over, so a
 * ModalCloser is made before the call; its timer acts from within the run, pressing Next or trying
 * a load, and rejects modal dialogs.
 */
#include "main/ui/FrmParserOutputCompare.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "interpreter/CncProcessor.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "main/ui/ParserCheckWiring.h"
#include "main/ui/WindowSet.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/ModalCloser.h"
#include "tests/main/ui/QtAppTest.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

namespace fs = std::filesystem;

using test::FileBytes;

// Binary mode keeps each line end a single byte, and the temporary stream closes at the end of the
// statement, so the text is written out before a window reads it. The folder must already exist.
void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ParserOutputCompareTest : public test::QtAppTest {
protected:
  // The window's own colour of a cell, sampled right of its text.
  static QColor CellColour(const QImage& grid, const TfrmParserOutputCompare& window, int column,
                           int row) {
    // The sample lies 6 pixels inside the cell's right edge at half its height: a column at 100
    // with width 50 is read at x = 144. The cell must lie inside the grabbed viewport, and its
    // text must end before that point.
    const QTableView& view = *window.ResultGrid;
    const int x = view.columnViewportPosition(column) + view.columnWidth(column) - 6;
    const int y = view.rowViewportPosition(row) + view.rowHeight(row) / 2;
    return QColor(grid.pixel(x, y));
  }

  test::TempDir dir;
};

TEST_F(ParserOutputCompareTest, AComparisonColoursModifiedAddedAndDeletedLines) {
  Write(dir / "one.txt", "same\nold\ngone\nend\n");
  Write(dir / "two.txt", "same\nnew\nend\nadded\n");
  TfrmParserOutputCompare window;
  window.resize(800, 400);
  window.show();
  EXPECT_FALSE(window.mnuCompare->isEnabled());
  EXPECT_FALSE(window.mnuView->isEnabled());
  window.FormActivate({"NelvoDesk", QString::fromStdString((dir / "one.txt").string()),
                       QString::fromStdString((dir / "two.txt").string())});
  QApplication::processEvents();

  EXPECT_EQ(window.lblFile1->text().toStdString(), " File1: one.txt");
  EXPECT_EQ(window.lblFile2->text().toStdString(), " File2: two.txt");
  // "same" and "end" match, "old" against "new" is the modification, "added" is only in the second
  // file and "gone" only in the first.
  EXPECT_EQ(window.StatusBar1[0]->text().toStdString(), " Matches: 2");
  EXPECT_EQ(window.StatusBar1[1]->text().toStdString(), " Modifies: 1");
  EXPECT_EQ(window.StatusBar1[2]->text().toStdString(), " Adds: 1");
  EXPECT_EQ(window.StatusBar1[3]->text().toStdString(), " Deletes: 1");
  EXPECT_TRUE(window.mnuCompare->isEnabled());
  EXPECT_FALSE(window.mnuCancel->isEnabled());
  EXPECT_TRUE(window.NextChanges1->isEnabled());

  // Rows: same, old/new, gone/-, end, -/added.
  const QImage grid = window.ResultGrid->viewport()->grab().toImage();
  window.grab().save(QString(NELVO_SCREENSHOT_DIR) + "/TfrmParserOutputCompare.png");
  const struct {
    int row;
    QColor colour;
  } rows[] = {{0, Qt::white},
              {1, QColor(170, 255, 170)},
              {2, QColor(255, 170, 170)},
              {3, Qt::white},
              {4, QColor(170, 170, 255)}};
  for (const auto& [row, colour] : rows) {
    // Both sides of a row are sampled, so the empty half of an added or deleted line must carry
    // the colour too.
    for (int column : {1, 3}) {
      EXPECT_EQ(CellColour(grid, window, column, row), colour) << row << "/" << column;
    }
  }
  // A line found in one file only leaves the other side blank: "added" has nothing in the first
  // file's cell, "gone" nothing in the second's.
  EXPECT_EQ(window.ResultGrid->model()->index(4, 0).data().toString(), "");
  EXPECT_EQ(window.ResultGrid->model()->index(2, 2).data().toString(), "");

  // The grid steps from change block to change block.
  window.ResultGrid->selectRow(0);
  // Rows 1 and 2 touch but differ in kind, modified and deleted, so each is a block of its own.
  // Row 3 matches and is passed over.
  window.NextChanges1Click();
  EXPECT_EQ(window.ResultGrid->currentIndex().row(), 1);
  window.NextChanges1Click();
  EXPECT_EQ(window.ResultGrid->currentIndex().row(), 2);
  window.NextChanges1Click();
  EXPECT_EQ(window.ResultGrid->currentIndex().row(), 4);
  window.PreviousChanges1Click();
  EXPECT_EQ(window.ResultGrid->currentIndex().row(), 2);

  // "old" and "new" differ in more than case, so ignoring case must leave the count at 1.
  window.mnuIgnoreCase->trigger();
  EXPECT_TRUE(window.mnuIgnoreCase->isChecked());
  EXPECT_EQ(window.StatusBar1[1]->text().toStdString(), " Modifies: 1");
}

TEST_F(ParserOutputCompareTest, ComparedirReportsAndWaitsForNextOnADifference) {
  const fs::path ist = dir / "ist";
  const fs::path soll = dir / "soll";
  fs::create_directories(ist);
  fs::create_directories(soll);
  // Pair a is equal and pair b differs in its second line, so the run has to stop for Next exactly
  // once.
  Write(ist / "ParserCmd_a.cnc", "G00 X1\nG01 X2\n");
  Write(soll / "ParserCmd_a.cnc", "G00 X1\nG01 X2\n");
  Write(ist / "ParserCmd_b.cnc", "G00 X1\nG01 X3\n");
  Write(soll / "ParserCmd_b.cnc", "G00 X1\nG01 X2\n");
  TfrmParserOutputCompare window;
  window.SetFolders(ist.string() + "/", soll.string() + "/", dir.str());
  std::vector<bool> busy;
  window.OnBusyChanged = [&busy](bool on) { busy.push_back(on); };
  int waits = 0;
  test::ModalCloser closer([&] {
    // The closer ticks every 20 ms while the run waits. The click ends that wait; without it
    // mnuCompareDirClick below would not return.
    if (window.btnNext->isEnabled() && window.Busy()) {
      ++waits;
      // While it waits the grid shows the difference, and nothing else runs.
      EXPECT_FALSE(window.mnuCompareDir->isEnabled());
      EXPECT_EQ(window.StatusBar1[1]->text().toStdString(), " Modifies: 1");
      window.btnNext->click();
    }
  });
  window.mnuCompareDirClick();

  EXPECT_EQ(waits, 1);
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  EXPECT_FALSE(window.isVisible());
  const std::string info = window.meInfo->toPlainText().toStdString();
  EXPECT_NE(info.find("FEHLER: Unterschied in ile " + (ist / "ParserCmd_b.cnc").string()),
            std::string::npos);
  const std::string report = FileBytes(dir / "Parser.txt");
  EXPECT_NE(report.find(" Modifies: 1         Adds: 0         Deletes: 0\n\n\n\n\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("SUCCESS"), std::string::npos);
}

// The whole "Testall" on the main window: the examples beside the program
// load, dump and compare clean; the run holds loading meanwhile.
TEST_F(ParserOutputCompareTest, TestallOnTheMainWindowSucceedsOverTheExamples) {
  fs::remove_all(core::AppDataDir() + "NelvoDesk.INI");
  test::TempDir program;
  test::TempDir appData;
  fs::create_directories(program / "Examples");
  fs::copy(NELVO_VERIFICATION_DIR, program / "Examples/Verification", fs::copy_options::recursive);
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
  // Made first so that it outlives the window, as the program block has it.
  WindowSet windows({loop, platform::CurrentClock(), core::AppDataDir() + "NelvoDesk.INI",
                     core::AppDataDir()});
  TTfrmCnc window(loop, context);
  window.SetWindows(&windows);
  window.show();
  ParserCheckWiring check(ParserCheckWiring::Links{window, window.Core(), window.View(),
                                                   window.Menus(), [&windows] { return &windows; },
                                                   program.str(), appData.str()});
  check.SetCompareWindow(&windows.frmParserOutputCompare());
  std::vector<int32_t> nested;
  test::ModalCloser closer([&] {
    // Once a result is kept, later ticks try no further load. The result is only stored here and
    // is checked after the run.
    if (windows.frmParserOutputCompare().Busy() && nested.empty()) {
      nested.push_back(window.OpenFile(appData.str() + "Examples/Verification/Lines.cnc"));
      EXPECT_FALSE(window.Core().commands.Get("mnuTestAll").Enabled);
    }
  });
  check.mnuTestAllClick();

  EXPECT_NE(FileBytes(program / "Parser.txt").find("SUCCESS: No parsing errors found..."),
            std::string::npos);
  // Each expected file must have a byte-identical counterpart in IstOutput, which is looked for
  // below appData and not beside the program.
  for (const auto& entry : fs::directory_iterator(program / "Examples/Verification/SollOutput")) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(FileBytes(appData / ("Examples/Verification/IstOutput/" + name)),
              FileBytes(entry.path()))
        << name;
  }
  EXPECT_FALSE(windows.frmParserOutputCompare().isVisible());
  EXPECT_TRUE(window.Core().commands.Get("mnuTestAll").Enabled);
  EXPECT_FALSE(window.Core().loader->isLoading());
  // An empty list would let the loop below pass without checking anything, so at least one load
  // must have been tried during the run.
  ASSERT_FALSE(nested.empty());
  for (int32_t result : nested) {
    EXPECT_EQ(result, ProgramLoader::Busy);
  }

  // Without the verification folder beside the program the run is refused.
  fs::remove_all(program / "Examples");
  // The refusal comes in a message box, which the closer records and rejects so that this call
  // returns.
  check.mnuTestAllClick();
  EXPECT_EQ(closer.texts.back(),
            "Parser test is an internal function and can not be called from user.");
}

}  // namespace
}  // namespace nelvo::main
