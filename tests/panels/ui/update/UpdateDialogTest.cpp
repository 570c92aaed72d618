/*
 * Drives the real update window against a local HTTP server. The fixture writes an INI file whose
 * DownloadLink is that server's address, Publish serves a signed list with its files, and
 * MakeWindow builds a window over the same folder with the publisher's public key. Most tests then
 * press buttons through Click, which joins the worker and handles pending events before the
 * asserts run. Tests that look at a running download click the button directly and wait for the
 * server to see the request. The last test covers the release notes dialog, which needs no server.
 */
#include "panels/ui/update/UpdateDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "panels/ui/update/ReleaseInfoDialog.h"
#include "tests/panels/update/UpdatePublisher.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDir.h"

namespace nelvo::panels {
namespace {

using test::TUpdatePublisher;

class UpdateDialogTest : public testing::Test {
protected:
  // Qt needs one application object before any widget exists, and it keeps referring to argc and
  // argv, so both are static and outlive this function.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "panels_update_ui_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app.reset(); }

  UpdateDialogTest() {
    // The stream is a temporary, so the file is written and closed before a test can build its
    // window.
    std::ofstream(dir / "NelvoDesk.INI") << "[Setup]\nDownloadLink=" << server.BaseUrl() << "\n";
  }

  std::unique_ptr<TFrmUpdate> MakeWindow() {
    TUpdateEnvironment env;
    env.ProductName = "NelvoDesk";
    env.Version = "1.0.0.10";
    env.AppDataDir = dir.str();
    env.PublicKeyHex = publisher.PublicKeyHex();
    // Questions are answered with no and a request to terminate does nothing, so no test waits for
    // a person or ends the test program.
    env.Ask = [](const std::string&) { return false; };
    env.RequestTerminate = [] {};
    auto window = std::make_unique<TFrmUpdate>(std::move(env));
    QApplication::processEvents();
    return window;
  }

  void Publish(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string text = TUpdatePublisher::ListText("1.0.1.0", files);
    server.Serve("/Updates.txt", text);
    server.Serve("/Updates.txt.sig", publisher.Sign(text));
    for (const auto& [name, content] : files) {
      server.Serve("/" + name, content);
    }
  }

  // The order matters: the worker has to end first, then the events it left for the window's
  // thread are handled. Without the last step the asserts could read the window as it was before
  // the worker's final reports.
  static void Click(TFrmUpdate& window, QPushButton* button) {
    button->click();
    window.WaitForWorker();
    QApplication::processEvents();
  }

  static inline std::unique_ptr<QApplication> app;
  nelvo::test::TempDir dir;
  nelvo::test::THttpTestServer server;
  TUpdatePublisher publisher;
};

TEST_F(UpdateDialogTest, TheWindowStartsWithItsCaptionsAndOnlyCheckAndAbort) {
  auto window = MakeWindow();
  EXPECT_EQ(window->windowTitle(), "Update NelvoDesk");
  EXPECT_EQ(window->size(), QSize(481, 344));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window->btnCheckForUpdates()->text(), "1. Check for updates");
  EXPECT_EQ(window->btnDownloadUpdates()->text(), "2. Download updates");
  EXPECT_EQ(window->btnShowReleaseInfos()->text(), "3. Show release notes");
  EXPECT_EQ(window->btnRunInstallation()->text(), "4. Install updates");
  EXPECT_EQ(window->btnAbort()->text(), "Abort");
  EXPECT_EQ(window->SpeedStatus()->text(), "Download speed");
  // Each later step needs the result of an earlier one, so only the check is open at the start.
  EXPECT_TRUE(window->btnCheckForUpdates()->isEnabled());
  EXPECT_FALSE(window->btnDownloadUpdates()->isEnabled());
  EXPECT_FALSE(window->btnShowReleaseInfos()->isEnabled());
  EXPECT_FALSE(window->btnRunInstallation()->isEnabled());
  EXPECT_TRUE(window->Memo1()->isReadOnly());
}

TEST_F(UpdateDialogTest, ACheckFillsTheLogAndEnablesTheDownload) {
  Publish({{"Release.txt", "Notes\n"}});
  auto window = MakeWindow();
  window->show();
  Click(*window, window->btnCheckForUpdates());
  const QString log = window->Memo1()->toPlainText();
  EXPECT_TRUE(log.contains("Current version of NelvoDesk 1.0.0.10")) << log.toStdString();
  EXPECT_TRUE(log.contains("A newer version of NelvoDesk is available"));
  EXPECT_TRUE(window->btnDownloadUpdates()->isEnabled());
  EXPECT_TRUE(window->btnCheckForUpdates()->isEnabled());
  EXPECT_EQ(window->btnAbort()->text(), "Close");
  // Taken after the check, so the picture shows a filled log. The folder must exist, since saving
  // does not create it.
  const QString png = QString(NELVO_SCREENSHOT_DIR) + "/FrmUpdate.png";
  EXPECT_TRUE(window->grab().save(png));

  int events = 0;
  // Set only after the check, so the count of 1 comes from the download alone.
  window->SetOnUpdateEvent([&](TFrmUpdate& sender, int state) {
    EXPECT_EQ(&sender, window.get());
    EXPECT_EQ(state, 1);
    ++events;
  });
  Click(*window, window->btnDownloadUpdates());
  EXPECT_EQ(events, 1);
  // Files are counted from 0, so the single file reads "0 of 1".
  EXPECT_TRUE(window->Memo1()->toPlainText().contains("Download file 0 of 1  Release.txt, OK"))
      << window->Memo1()->toPlainText().toStdString();
  // The dotted line shown during the transfer is replaced by the OK line, not followed by it.
  EXPECT_FALSE(window->Memo1()->toPlainText().contains("Release.txt....."));
  EXPECT_TRUE(window->btnRunInstallation()->isEnabled());
  EXPECT_TRUE(window->btnShowReleaseInfos()->isEnabled());
}

TEST_F(UpdateDialogTest, InstallStaysOffWhileADownloadRuns) {
  Publish({{"Release.txt", "Notes\n"}});
  // Replaces the reply from Publish with one slow enough for the download to be still running when
  // Busy is asked.
  server.Serve("/Release.txt", {200, "Notes\n", 300});
  auto window = MakeWindow();
  window->show();
  Click(*window, window->btnCheckForUpdates());
  EXPECT_FALSE(window->btnRunInstallation()->isEnabled());
  // Clicked without the helper, which would wait for the very state this test wants to see.
  window->btnDownloadUpdates()->click();
  EXPECT_FALSE(window->btnRunInstallation()->isEnabled());
  // Waits until the request has reached the server, for about 2.5 seconds at most (500 times 5
  // ms).
  for (int i = 0; i < 500 && server.RequestCount("GET /Release.txt") == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  QApplication::processEvents();
  EXPECT_TRUE(window->Busy());
  EXPECT_FALSE(window->btnRunInstallation()->isEnabled());
  window->WaitForWorker();
  QApplication::processEvents();
  EXPECT_TRUE(window->btnRunInstallation()->isEnabled());
}

TEST_F(UpdateDialogTest, AbortFollowsItsMode) {
  auto window = MakeWindow();
  window->show();
  // Mode 0 (a check has begun and not been cancelled): cancels.
  server.Stop();
  Click(*window, window->btnCheckForUpdates());
  // A failed check leaves the mode at kAbortRunning, so the first click only cancels and the
  // second one closes.
  ASSERT_EQ(window->Core().AbortMode(), kAbortRunning);
  Click(*window, window->btnAbort());
  EXPECT_EQ(window->Core().AbortMode(), kAbortCancelled);
  EXPECT_TRUE(window->Core().Cancelled());
  EXPECT_TRUE(window->isVisible());
  // Mode 1: closes.
  Click(*window, window->btnAbort());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(UpdateDialogTest, AfterADownloadAbortTurnsIntoCloseAndThenRests) {
  // An empty list is enough to bring a download to kAbortDone.
  Publish({});
  auto window = MakeWindow();
  window->show();
  Click(*window, window->btnCheckForUpdates());
  Click(*window, window->btnDownloadUpdates());
  ASSERT_EQ(window->Core().AbortMode(), kAbortDone);
  Click(*window, window->btnAbort());
  EXPECT_EQ(window->btnAbort()->text(), "Close");
  EXPECT_EQ(window->Core().AbortMode(), kAbortClosed);
  Click(*window, window->btnAbort());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Core().AbortMode(), kAbortClosed);
}

TEST_F(UpdateDialogTest, ClosingTheWindowCancelsAndJoinsTheWorker) {
  Publish({{"Release.txt", "Notes\n"}});
  server.Serve("/Release.txt", {200, "Notes\n", 5000});
  auto window = MakeWindow();
  window->show();
  Click(*window, window->btnCheckForUpdates());
  window->btnDownloadUpdates()->click();
  for (int i = 0; i < 500 && server.RequestCount("GET /Release.txt") == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  window->close();
  // No events are handled between close and this line, so Busy being false shows that close itself
  // waited for the worker.
  EXPECT_FALSE(window->Busy());
  EXPECT_TRUE(window->Core().Cancelled());
  EXPECT_FALSE(std::filesystem::exists(dir / "_Updates" / "Release.txt.part"));
  // The worker's last log lines reach the memo only once the window's events are handled.
  QApplication::processEvents();
  EXPECT_TRUE(window->Memo1()->toPlainText().contains("Update abborted by user"))
      << window->Memo1()->toPlainText().toStdString();
}

TEST_F(UpdateDialogTest, ReleaseNotesShowTheFileAndCannotBeEdited) {
  TfrmReleaseInfo notes;
  EXPECT_EQ(notes.windowTitle(), "Release notes");
  EXPECT_EQ(notes.size(), QSize(752, 604));
  notes.ReadReleaseInfo(dir.str());
  // Without Release.txt in the folder the memo shows a message in place of the notes.
  EXPECT_EQ(notes.meReleaseNotes()->toPlainText(), "Can not find Nelvo_ReleaseNotes.txt");
  std::ofstream(dir / "Release.txt") << "Version 1.0.1.0\n<b>not bold</b>\n";
  notes.ReadReleaseInfo(dir.str());
  // Had the text been taken as HTML, the tags would be missing here.
  EXPECT_EQ(notes.meReleaseNotes()->toPlainText(), "Version 1.0.1.0\n<b>not bold</b>\n");
  notes.show();
  // Sent straight to the edit, so focus plays no part; a writable edit would insert the "a".
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(notes.meReleaseNotes(), &press);
  EXPECT_EQ(notes.meReleaseNotes()->toPlainText(), "Version 1.0.1.0\n<b>not bold</b>\n");
}

}  // namespace
}  // namespace nelvo::panels
