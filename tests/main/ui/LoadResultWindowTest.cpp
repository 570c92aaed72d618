// What the operator learns from a load that found errors: the result
// window names each counted error with its text line, counted from 1, and
// the listing marks those lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "machine/settings/CncParams.h"
#include "main/PreviewScene.h"
#include "main/ProgramLoader.h"
#include "main/ui/FrmCnc.h"
#include "panels/ProgramText.h"
#include "panels/ui/CncProgramList.h"
#include "panels/ui/FrmCamResult.h"
#include "panels/ui/ProgramListModel.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/QtAppTest.h"
#include "view/CadVector.h"
#include "view/GraphBase.h"
#include "view/View3DList.h"

namespace nelvo::main {
namespace {

class LoadResultWindowTest : public test::QtAppTest {
protected:
  LoadResultWindowTest() { std::ofstream(settings) << "[Menusettings]\nmnuShowTips=0\n"; }
  ~LoadResultWindowTest() override {
    std::filesystem::remove(settings);
    for (const std::string& path : programs) {
      std::filesystem::remove(path);
    }
  }

  std::string program(const std::string& name, const std::string& text) {
    const std::string path = core::AppDataDir() + name;
    std::ofstream(path) << text;
    programs.push_back(path);
    return path;
  }

  // Opens the file as the file dialog does; the result window's lines, or
  // none when it did not show.
  QStringList open(TTfrmCnc& window, const std::string& path) {
    // The result window comes after the load's own rounds of messages.
    QStringList result;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&result] {
      if (auto* box = dynamic_cast<panels::TFrmCamResult*>(QApplication::activeModalWidget())) {
        result = box->meInfo->toPlainText().split('\n');
        box->close();
      }
    });
    watch.start(20);
    lastResult = window.OpenFile(path);
    watch.stop();
    return result;
  }

  static std::vector<int> markedRows(const panels::TCncProgramList& listing) {
    std::vector<int> marked;
    for (int row = 0; row < listing.Count(); ++row) {
      const panels::TProgramLineInfo* info = listing.Model().Info(row);
      if (info != nullptr && info->Error()) {
        marked.push_back(row + 1);
      }
    }
    return marked;
  }

  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver{loop};
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
  std::vector<std::string> programs;
  int32_t lastResult = -1;
};

TEST_F(LoadResultWindowTest, EveryCountedErrorIsListedWithItsLineAndMarkedInTheListing) {
  // Line 5 has the letter O for a zero; line 7's arc cannot reach its end.
  const std::string path = program("typo.cnc",
                                   "G90\nG0 X0 Y0\nG1 X5 Y0 F600\nG1 X20 Y0\nG1 X10 Y1O F600\n"
                                   "G1 X20 Y0\nG2 X60 Y0 R10\nG1 X0 Y0\n");
  TTfrmCnc window(loop, context);
  window.resize(1280, 1000);
  window.show();

  const QStringList result = open(window, path);

  ASSERT_GE(result.size(), 4);
  // The arc's leftover word is a warning besides its error.
  EXPECT_EQ(result[0].toStdString(), "3 malformed commands found");
  EXPECT_EQ(result[1].toStdString(), "With 2 critical errors in program");
  EXPECT_TRUE(result[2].startsWith("Error")) << result[2].toStdString();
  EXPECT_TRUE(result[2].contains("text line 5,")) << result[2].toStdString();
  EXPECT_TRUE(result[2].contains("G1 X10 Y1O F600")) << result[2].toStdString();
  EXPECT_TRUE(result[3].startsWith("Error")) << result[3].toStdString();
  EXPECT_TRUE(result[3].contains("text line 7,")) << result[3].toStdString();
  ASSERT_GE(result.size(), 5);
  EXPECT_TRUE(result[4].startsWith("Warning")) << result[4].toStdString();

  auto* listing = window.findChild<panels::TCncProgramList*>();
  ASSERT_NE(listing, nullptr);
  ASSERT_EQ(listing->Count(), 8);
  EXPECT_EQ(markedRows(*listing), (std::vector<int>{5, 7}));
  listing->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/listing_error_marks.png");
}

// A load stopped for too many errors is shown as a rejected one: the
// program the caption names, not the one loaded before it.
TEST_F(LoadResultWindowTest, ALoadStoppedForTooManyErrorsShowsItsOwnProgram) {
  // The good program alone goes to X-50 Y-50.
  const std::string good = program("good.cnc", "G90\nG0 X0 Y0\nG1 X-50 Y-50 F600\nG1 X0 Y0\nM30\n");
  // Each arc's end lies 30 mm from its centre, its start 10 mm.
  std::string arcs = "G90\n";
  for (int i = 0; i < 25; ++i) {
    arcs += "G0 X20 Y0\nG2 X60 Y0 I10 J0 F600\n";
  }
  const std::string bad = program("arcs.cnc", arcs);
  TTfrmCnc window(loop, context);
  window.resize(1280, 1000);
  window.show();
  auto* listing = window.findChild<panels::TCncProgramList*>();
  ASSERT_NE(listing, nullptr);
  const view::TView3DList& path = window.Core().scene->PathList();
  const view::TView3DList& contour = window.Core().scene->ContourList();
  const auto reaches = [&](double x, double y) {
    for (const view::TView3DList* list : {&path, &contour}) {
      for (const auto& element : list->List()) {
        for (const view::TCadVector& p : {element->P1(), element->P2()}) {
          if (std::abs(p.x() - x) < 1e-3 && std::abs(p.y() - y) < 1e-3) {
            return true;
          }
        }
      }
    }
    return false;
  };

  open(window, good);
  ASSERT_EQ(lastResult, ProgramLoader::Loaded);
  ASSERT_EQ(listing->Count(), 5);
  ASSERT_TRUE(reaches(-50, -50));

  const QStringList result = open(window, bad);
  EXPECT_EQ(lastResult, ProgramLoader::TooManyErrors);
  ASSERT_GE(result.size(), 3);
  EXPECT_TRUE(result[1].startsWith("Width ")) << result[1].toStdString();
  EXPECT_TRUE(window.windowTitle().endsWith(QString::fromStdString("CNC-File: " + bad)))
      << window.windowTitle().toStdString();

  EXPECT_EQ(listing->Count(), 51);
  EXPECT_EQ(listing->model()->index(2, 0).data().toString().toStdString(), "G2 X60 Y0 I10 J0 F600");
  // Every error named in the result window is a marked arc line.
  const std::vector<int> marked = markedRows(*listing);
  EXPECT_GT(marked.size(), 20u);
  for (int row : marked) {
    EXPECT_EQ(row % 2, 1) << row;
  }
  EXPECT_FALSE(reaches(-50, -50));
  EXPECT_TRUE(reaches(20, 0));
  EXPECT_FALSE(window.Core().CNCparams->StartAuto);
}

}  // namespace
}  // namespace nelvo::main
