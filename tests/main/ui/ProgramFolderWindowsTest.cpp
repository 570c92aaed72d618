// The main window's commands that read the texts placed beside the program
// (tips, release notes, the default reference procedure) and the setup
// windows its menus, toolbar and panel open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "core/CR0MoveProc.h"
#include "core/TextFile.h"
#include "machine/arm7/ui/LPCConfiguration.h"
#include "main/SetupFiles.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/MainMenus.h"
#include "panels/ui/MachineControlDisplay.h"
#include "panels/ui/TipDialog.h"
#include "panels/ui/frmProgramProperties.h"
#include "panels/ui/update/ReleaseInfoDialog.h"
#include "platform/NativePath.h"
#include "platform/ui/QtEventLoopDriver.h"
#include "tests/main/ui/QtAppTest.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

// Drives a real main window through its menu actions, toolbar button and panel caption, and checks
// the windows that open against the text files lying beside the program. This helper reads such a
// file into lines and records a failure, naming the file, when it cannot be loaded. The fixture
// writes the settings first and builds the window second, because the settings decide whether a
// tip dialog appears on showing. Modal windows block the call that opens them, so a timer queued
// beforehand inspects and closes them.
std::vector<std::string> linesOf(const std::string& file) {
  std::vector<std::string> lines;
  EXPECT_TRUE(core::LoadTextLines(file, lines)) << file;
  return lines;
}

// A main window over a settings file of the given text (none when empty).
class ProgramFolderWindowsTest : public test::QtAppTest {
protected:
  // A settings file left by an earlier run is removed first, so an empty argument really means
  // starting without one. The output stream is a temporary that closes at the end of its
  // statement, so the text is on disk before the window is constructed.
  void start(const std::string& settings = "") {
    const std::string file = core::AppDataDir() + "NelvoDesk.INI";
    std::filesystem::remove(file);
    if (!settings.empty()) {
      std::ofstream(file) << settings;
    }
    window = std::make_unique<TTfrmCnc>(loop, context);
  }
  // The window goes before the file is removed, so anything it may write while being destroyed is
  // cleared as well and cannot reach the next test.
  ~ProgramFolderWindowsTest() override {
    window.reset();
    std::filesystem::remove(core::AppDataDir() + "NelvoDesk.INI");
  }

  // Triggers action; inModal sees the modal window it opens, which is then
  // closed. False when no modal window opened.
  static bool whileModal(QAction* action, const std::function<void(QWidget&)>& inModal) {
    bool seen = false;
    // Queued before the trigger because a modal window keeps trigger() from returning; its nested
    // event loop is what runs this timer.
    QTimer::singleShot(0, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        seen = true;
        inModal(*modal);
        // Closing ends the modal window's own loop, which lets trigger() return to the test.
        modal->close();
      }
    });
    EXPECT_NE(action, nullptr);
    if (action != nullptr) {
      action->trigger();
    }
    // When nothing modal opened, the timer is still pending. Running it here, while the locals it
    // captured by reference still exist, leaves seen false and nothing behind for later.
    QApplication::processEvents();
    return seen;
  }

  // Declaration order matters: driver and context are set up before the window that uses loop and
  // context, and members are destroyed in reverse, the window first.
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver{loop};
  MainContext context{platform::CurrentClock(), {}, [] { QApplication::processEvents(); }, {}};
  std::unique_ptr<TTfrmCnc> window;
};

TEST_F(ProgramFolderWindowsTest, TheTextsBesideTheProgramAreThoseBesideNelvoDesk) {
  for (const char* name : {"tips_en.txt", "Release.txt", "R0_Default.txt"}) {
    EXPECT_EQ(linesOf(platform::ExecutableDir() + name), linesOf(std::string(NELVO_DESK_DIR) + name))
        << name;
  }
  // The default reference procedure is the reference move's own.
  EXPECT_EQ(linesOf(std::string(NELVO_DESK_DIR) + "R0_Default.txt"), core::DefaultR0Lines());
}

TEST_F(ProgramFolderWindowsTest, TheFirstShowingOpensTheTipOfTheDayOnTheFirstTip) {
  start();
  const std::vector<std::string> tips = linesOf(platform::ExecutableDir() + "tips_en.txt");
  // Stops the test here on a short file, since tips.front() and tips[1] are read further down.
  ASSERT_GE(tips.size(), 12u);
  EXPECT_EQ(window->Tips().Tips(), tips);
  // Constructing the window loads the tips but opens no dialog; that waits for the showing and the
  // events processed after it.
  EXPECT_EQ(window->Tips().Dialog(), nullptr);
  window->show();
  QApplication::processEvents();
  panels::TTipDialog* dialog = window->Tips().Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->TipLabel->text().toStdString(), tips.front());
  QTest::mouseClick(dialog->NextButton, Qt::LeftButton);
  EXPECT_EQ(dialog->TipLabel->text().toStdString(), tips[1]);
  QTest::mouseClick(dialog->CloseButton, Qt::LeftButton);
  // Dialog() is null as soon as the close click returns, so the menu check that follows must see a
  // newly opened dialog and not the first one.
  EXPECT_EQ(window->Tips().Dialog(), nullptr);

  // Info > "Tip of the day" opens it again.
  window->Menus().Action("mnuTipofTheDay")->trigger();
  ASSERT_NE(window->Tips().Dialog(), nullptr);
  EXPECT_TRUE(window->Tips().Dialog()->isVisible());
}

TEST_F(ProgramFolderWindowsTest, WithoutTipsOnStartupOnlyTheMenuShowsThem) {
  // With mnuShowTips=0 no tip dialog opens on showing. The later tests start the same way, to keep
  // it from getting between them and the window they look for.
  start("[Menusettings]\nmnuShowTips=0\n");
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->Tips().Dialog(), nullptr);
  window->Menus().Action("mnuTipofTheDay")->trigger();
  EXPECT_NE(window->Tips().Dialog(), nullptr);
}

TEST_F(ProgramFolderWindowsTest, TheReleaseNotesShowTheShippedNotes) {
  start("[Menusettings]\nmnuShowTips=0\n");
  window->show();
  std::string first;
  EXPECT_TRUE(whileModal(window->Menus().Action("mnuReleaseNotes"), [&first](QWidget& modal) {
    auto* notes = dynamic_cast<panels::TfrmReleaseInfo*>(&modal);
    // A fatal assertion leaves just this lambda; whileModal still closes the window, and first
    // stays empty, so the comparisons after it fail too.
    ASSERT_NE(notes, nullptr);
    first = notes->meReleaseNotes()->document()->firstBlock().text().toStdString();
  }));
  const std::vector<std::string> notes = linesOf(platform::ExecutableDir() + "Release.txt");
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(first, notes.front());
  EXPECT_EQ(first, "NelvoDesk 1.0.0.0");
}

TEST_F(ProgramFolderWindowsTest, HardwareConfigurationShowsTheBoardsDialogFromMenuAndToolbar) {
  start("[Menusettings]\nmnuShowTips=0\n");
  window->show();
  for (QAction* action : {window->Menus().Action("mnuHardwareConfiguration"),
                          window->Menus().Button("tbHardwareConfiguration")}) {
    // Fresh on each pass, so a title read through the menu cannot satisfy the check for the
    // toolbar button.
    std::string title;
    EXPECT_TRUE(whileModal(action, [&title](QWidget& modal) {
      EXPECT_NE(dynamic_cast<machine::TfrmLPCConfiguration*>(&modal), nullptr);
      title = modal.windowTitle().toStdString();
    }));
    EXPECT_EQ(title, "NELVO hardware configuration");
  }
}

TEST_F(ProgramFolderWindowsTest, TheToolCaptionOpensTheToolList) {
  start("[Menusettings]\nmnuShowTips=0\n");
  window->show();
  QApplication::processEvents();
  auto* panel = window->findChild<panels::TMachineControlDisplay*>();
  ASSERT_NE(panel, nullptr);
  // The caption takes clicks in manual mode, as after a connect.
  panel->SetManualMode();
  QLabel* caption = panel->Label(panels::TMcdControl::lblTool);
  ASSERT_NE(caption, nullptr);
  ASSERT_TRUE(caption->isEnabled());
  std::string title;
  // The same scheme as whileModal, written out because a mouse click and not an action opens the
  // window. If no modal window is active when the timer fires, title stays empty and the
  // comparison fails.
  QTimer::singleShot(0, [&title] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      title = modal->windowTitle().toStdString();
      modal->close();
    }
  });
  QTest::mouseClick(caption, Qt::LeftButton);
  EXPECT_EQ(title, "Tool list");
}

TEST_F(ProgramFolderWindowsTest, ProgramPropertiesWritesTheDefaultReferenceProcedure) {
  start("[Menusettings]\nmnuShowTips=0\n");
  window->show();
  const std::string r0 = core::AppDataDir() + "R0.txt";
  // With an old copy gone, the file read back below must have been written during this test.
  std::filesystem::remove(r0);
  std::string memo;
  EXPECT_TRUE(whileModal(window->Menus().Action("mnuProgramProperties"), [&memo](QWidget& modal) {
    auto* dialog = dynamic_cast<panels::TfrmProgramProperties*>(&modal);
    ASSERT_NE(dialog, nullptr);
    memo = dialog->meR0->toPlainText().toStdString();
  }));
  const std::vector<std::string> expected = core::DefaultR0Lines();
  EXPECT_EQ(linesOf(r0), expected);
  std::string shown;
  for (const std::string& line : expected) {
    // The last line gets a line break too: lines "a" and "b" give "a\nb\n", so the memo's text has
    // to end with one.
    shown += line + "\n";
  }
  EXPECT_EQ(memo, shown);
  // The reference move, given no "R0.txt", writes the same procedure.
  test::TempDir other;
  EnsureReferenceFiles(other.str());
  EXPECT_EQ(linesOf(other.str() + "R0.txt"), expected);
}

}  // namespace
}  // namespace nelvo::main
