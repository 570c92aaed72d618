// What the operator learns from a load that found errors: the result
// window names each counted error with its text line, counted from 1, and
// the listing marks those lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "main/ui/FrmCnc.h"
#include "panels/ProgramText.h"
#include "panels/ui/CncProgramList.h"
#include "panels/ui/FrmCamResult.h"
#include "panels/ui/ProgramListModel.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/QtAppTest.h"

namespace nelvo::main {
namespace {

class LoadResultWindowTest : public test::QtAppTest {};

TEST_F(LoadResultWindowTest, EveryCountedErrorIsListedWithItsLineAndMarkedInTheListing) {
  const std::string settings = core::AppDataDir() + "NelvoDesk.INI";
  std::ofstream(settings) << "[Menusettings]\nmnuShowTips=0\n";
  const std::string program = core::AppDataDir() + "typo.cnc";
  // Line 5 has the letter O for a zero; line 7's arc cannot reach its end.
  std::ofstream(program) << "G90\nG0 X0 Y0\nG1 X5 Y0 F600\nG1 X20 Y0\nG1 X10 Y1O F600\n"
                            "G1 X20 Y0\nG2 X60 Y0 R10\nG1 X0 Y0\n";
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
  TTfrmCnc window(loop, context);
  window.resize(1280, 1000);
  window.show();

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
  window.OpenFile(program);
  watch.stop();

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
  std::vector<int> marked;
  for (int row = 0; row < listing->Count(); ++row) {
    const panels::TProgramLineInfo* info = listing->Model().Info(row);
    if (info != nullptr && info->Error()) {
      marked.push_back(row + 1);
    }
  }
  EXPECT_EQ(marked, (std::vector<int>{5, 7}));
  listing->grab().save(QString(NELVO_SCREENSHOT_DIR) + "/listing_error_marks.png");
  std::filesystem::remove(settings);
}

}  // namespace
}  // namespace nelvo::main
