/*
 * Drives the firmware wizard through its public widgets, with a fixed list of ports and a shell
 * script in place of the upload tool. Time in the window moves only when a test advances the
 * manual clock and lets the loop process what is due, while the script runs in real time, so
 * waiting needs both.
 */
#include "machine/firmware/ui/Form1.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "machine/controller/ui/HardwarePicture.h"
#include "platform/EventLoop.h"
#include "tests/machine/controller/ui/UiApp.h"
#include "tests/support/TempDir.h"

namespace nelvo::test {
namespace {

// The suite's QApplication has to exist before the fixture is constructed, because the wizard is a
// widget and a member. The clock and loop are declared before the wizard and so outlive it.
class Form1Test : public testing::Test {
protected:
  static void SetUpTestSuite() { UiApp::Start(); }
  static void TearDownTestSuite() { UiApp::Stop(); }

  Form1Test() {
    wizard.SetPortList([] { return std::vector<std::string>{"COM1", "COM3", "COM6"}; });
  }

  TempDir folder;
  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  machine::TForm1 wizard{loop, folder.path().string()};
};

TEST_F(Form1Test, SelectComTakesTheMatchElseTheFirst) {
  wizard.SelectCom("COM6");
  EXPECT_EQ(wizard.cbComPorts->currentText(), "COM6");
  wizard.SelectCom("COM9");
  EXPECT_EQ(wizard.cbComPorts->currentText(), "COM1");
  // Two selections leave three entries, so choosing a port never adds the list a second time.
  EXPECT_EQ(wizard.cbComPorts->count(), 3);
}

TEST_F(Form1Test, UploadRunsTheToolWithoutArgumentsIntoTheMemo) {
  const auto tool = folder / "Firmware" / "Upload_Nelvo_V1_1";
  std::filesystem::create_directories(tool.parent_path());
  {
    // The inner block closes the stream before the click. Until then the text may sit in the
    // buffer, and Linux refuses to execute a file that is open for writing.
    std::ofstream script(tool);
    script << "#!/bin/sh\necho \"uploading with $# arguments\"\n";
  }
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  wizard.Button2->click();
  EXPECT_FALSE(wizard.Button2->isEnabled());
  // Each round gives the window 100 ms of its time and the script 2 ms of real time. The limit of
  // 3000 rounds turns a tool that never ends into a failed check instead of a hang.
  for (int i = 0; i < 3000 && !wizard.Button2->isEnabled(); ++i) {
    clock.Advance(100);
    loop.ProcessDue();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(wizard.Memo1->toPlainText().trimmed(), "uploading with 0 arguments");
  wizard.btnRunUpdate->click();  // no Plendor below the folder
  EXPECT_TRUE(wizard.Memo1->toPlainText().contains(
      QString::fromStdString("Program could not be started: " + (folder / "Plendor").string())));
  wizard.SelectCom("COM3");
  const QImage shot = SaveScreenshot(wizard, "firmware_wizard.png");
  EXPECT_GT(shot.width(), 200);
  const auto* board = wizard.PageControl1->widget(1)->findChild<machine::ui::THardwarePicture*>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->Kind(), machine::ui::THardwarePicture::TKind::Buttons);
}

}  // namespace
}  // namespace nelvo::test
