/*
 * Exercises the window that shows and edits a CNC program: opening, saving, numbering, clearing
 * numbers and closing. The fixture builds one window for a test and replaces its yes/no box by a
 * function that records the question and returns a preset answer, so no modal box stops the run.
 * Files live in a temporary folder and are compared byte by byte where encoding matters. Timers
 * reach into states that exist while a command is still running.
 */
#include "import/ui/frmShowCncFile.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <filesystem>

#include "platform/Clock.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/import/ui/DialogTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;

// A clock that moves on by 100 ms at every look, so the numbering lets the
// window handle its messages after a few lines.
class TickingClock final : public platform::Clock {
public:
  // The base method is const although a look moves the time on, which is why the counter is
  // mutable.
  uint64_t TickCount() const override { return ms_ += 100; }
  // The counter runs in microseconds to match the frequency below: 100 ms give 100,000 counts, or
  // 0.1 s. Reading it does not advance the time.
  int64_t PerformanceCounter() const override { return static_cast<int64_t>(ms_ * 1000); }
  int64_t PerformanceFrequency() const override { return 1'000'000; }
  void Pass(uint32_t ms) override { ms_ += ms; }

private:
  mutable std::atomic<uint64_t> ms_{0};
};

class FrmShowCncFileTest : public test::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    window = std::make_unique<TfrmShowCncFile>(&chooser);
    // The text is stored with its caption in front, so one string checks both. The answer is read
    // at the time of the question, so a test can change it between two commands.
    window->SetQuestion([this](const std::string& text, const std::string& caption) {
      questions.push_back(caption + ": " + text);
      return answer;
    });
  }
  void TearDown() override {
    // The window goes first, while the chooser, the recorder and the question list it refers to
    // are still alive.
    window.reset();
    DialogTest::TearDown();
  }
  std::string file(const std::string& name, const std::string& bytes) {
    nelvo::test::WriteText(dir / name, bytes);
    return (dir / name).string();
  }
  QPlainTextEdit* memo() const { return window->Memo1(); }
  // A final line break is not shown as a line of its own, so typing at the end extends the last
  // program line: "0" after "G01 X1" gives "G01 X10".
  void type(const char* text) {
    memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo(), text);
  }

  nelvo::test::TempDir dir;
  test::ScriptedFileChooser chooser;
  nelvo::test::ErrorRecorder boxes;
  std::unique_ptr<TfrmShowCncFile> window;
  V questions;
  bool answer = false;
};

TEST_F(FrmShowCncFileTest, TheWindowOffersItsCommandsInMenusAndToolbar) {
  EXPECT_EQ(window->windowTitle(), "Cnc-File view");
  EXPECT_EQ(TfrmShowCncFile::Instance(), window.get());
  const QList<QAction*> menus = window->menuBar()->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), "File");
  EXPECT_EQ(menus[1]->text(), "Tools");
  EXPECT_EQ(Child<QAction>(*window, "Clearprogramumber1")->text(), "Clear program umber");
  EXPECT_EQ(Child<QToolButton>(*window, "tbnClearProgramNumbers")->text(), "Clear program number");
  EXPECT_EQ(Child<QToolButton>(*window, "btnReplaceComma")->toolTip(),
            "Replace decimal separator in all lines  to .");
  EXPECT_FALSE(Child<QAction>(*window, "mnuStartViewer")->isVisible());
  EXPECT_FALSE(Child(*window, "ToolButton1")->isVisibleTo(window.get()));
  EXPECT_GE(window->StatusPanel()->minimumWidth(), 50);
  const std::string name = file("part.cnc", "N00010 G01 X1,5 ; a,b\nG00 X0\n");
  EXPECT_TRUE(window->OpenFile(name));
  EXPECT_EQ(window->windowTitle().toStdString(), "File: " + name);
  EXPECT_EQ(window->mFileName(), name);
  Screenshot(*window, "import_show_cnc_file.png");
  Trigger(*window, "Clearprogramumber1");
  EXPECT_EQ(memo()->toPlainText(), "G01 X1,5 ; a,b\nG00 X0");
  Click(*window, "btnReplaceComma");
  // The replacement covers the whole line, comments included, so "a,b" turns into "a.b" too.
  EXPECT_EQ(memo()->toPlainText(), "G01 X1.5 ; a.b\nG00 X0");
  EXPECT_TRUE(window->Model().Modified());
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FrmShowCncFileTest, AnUnreadableFileKeepsTextNameAndCaption) {
  const std::string name = file("part.cnc", "G01 X1\n");
  window->OpenFile(name);
  EXPECT_FALSE(window->OpenFile((dir / "missing.cnc").string()));
  ASSERT_EQ(boxes.texts.size(), 1u);
  // Searching backwards from position 0 can match at the very start alone, so this tests the
  // prefix and leaves the rest of the message open.
  EXPECT_EQ(boxes.texts[0].rfind("Exception message = ", 0), 0u) << boxes.texts[0];
  EXPECT_EQ(memo()->toPlainText(), "G01 X1");
  EXPECT_EQ(window->mFileName(), name);
  EXPECT_EQ(window->windowTitle().toStdString(), "File: " + name);
}

TEST_F(FrmShowCncFileTest, SaveWritesOnlyAModifiedText) {
  const std::string name = file("part.cnc", "G01 X1\n");
  window->OpenFile(name);
  // The file is changed behind the window's back. An unmodified text must not be written, so this
  // content has to survive the first save; after typing, the save replaces it.
  nelvo::test::WriteText(name, "changed outside\n");
  Trigger(*window, "Savefile1");
  EXPECT_EQ(nelvo::test::ReadText(name), "changed outside\n");
  type(" Y2");
  Click(*window, "ToolButton2");
  EXPECT_EQ(nelvo::test::ReadText(name), "G01 X1 Y2\n");
  EXPECT_FALSE(window->Model().Modified());
  window->show();
  window->close();
  // Saving cleared the modified state, so closing has no reason to ask.
  EXPECT_TRUE(questions.empty());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(FrmShowCncFileTest, SaveAsOntoAnExistingFileWithNoWritesNothingAndCloseStillAsks) {
  const std::string name = file("part.cnc", "G01 X1\n");
  const std::string other = file("other.cnc", "keep\n");
  window->OpenFile(name);
  type("0");
  chooser.answers.push_back(other);
  Trigger(*window, "Savefileas1");
  EXPECT_EQ(chooser.filters.back(), "Text file|*.txt|Cnc-file|*.cnc");
  // The preset answer is still No, so the existing file stays as it was and the window keeps its
  // old name and its unsaved change.
  EXPECT_EQ(questions, V{"File already exists: File already exists, shall it be overswritten?"});
  EXPECT_EQ(nelvo::test::ReadText(other), "keep\n");
  EXPECT_EQ(window->windowTitle().toStdString(), "File: " + name);
  answer = true;
  window->show();
  Trigger(*window, "Close1");
  EXPECT_EQ(questions.back(), "Info: Program has been changed - Save?");
  // The close saves under the original name, because the refused save did not take over the new
  // one.
  EXPECT_EQ(nelvo::test::ReadText(name), "G01 X10\n");
  EXPECT_FALSE(window->isVisible());
}

TEST_F(FrmShowCncFileTest, AfterSaveAsTheCloseAsksNothing) {
  window->OpenFile(file("part.cnc", "G01 X1\n"));
  type("0");
  const std::string copy = (dir / "copy.cnc").string();
  chooser.answers.push_back(copy);
  Click(*window, "btnSaveAs");
  EXPECT_EQ(nelvo::test::ReadText(copy), "G01 X10\n");
  EXPECT_EQ(window->windowTitle().toStdString(), "File: " + copy);
  window->show();
  Trigger(*window, "Close1");
  EXPECT_TRUE(questions.empty());
  EXPECT_FALSE(window->isVisible());
  // The edit went into the copy, and the file it came from is left as it was.
  EXPECT_EQ(nelvo::test::ReadText(dir / "part.cnc"), "G01 X1\n");
}

TEST_F(FrmShowCncFileTest, AWindows1252FileSavedAsAnotherNameIsByteEqual) {
  // The bytes E4 and FC are ä and ü in Windows-1252, but they do not form valid UTF-8 here. The
  // text must be shown properly and still be written back with the same bytes and CR LF line ends.
  const std::string bytes =
      "G01 X1 ; \xE4 M\xFC"
      "ller\r\nM30\r\n";
  const std::string name = file("ansi.cnc", bytes);
  const fs::path cwd = fs::current_path();
  // With the temporary folder as the current one, a temp.tmp created under a relative name would
  // land there and be found by the check below.
  fs::current_path(dir.path());
  window->OpenFile(name);
  EXPECT_EQ(memo()->toPlainText(), QString::fromUtf8("G01 X1 ; ä Müller\nM30"));
  chooser.answers.push_back((dir / "copy.cnc").string());
  Trigger(*window, "Savefileas1");
  EXPECT_EQ(nelvo::test::ReadText(dir / "copy.cnc"), bytes);
  // An edit keeps the file's encoding and line ends.
  memo()->moveCursor(QTextCursor::End);
  memo()->insertPlainText(QString::fromUtf8(" ä"));
  // The window has taken over the copy's name, so a plain save goes to copy.cnc.
  Trigger(*window, "Savefile1");
  EXPECT_EQ(nelvo::test::ReadText(dir / "copy.cnc"),
            "G01 X1 ; \xE4 M\xFC"
            "ller\r\nM30 \xE4\r\n");
  Trigger(*window, "Createprogramnumber1");
  EXPECT_FALSE(fs::exists(dir / "temp.tmp"));
  // The current folder belongs to the whole process, so it is put back before the temporary folder
  // is removed and other tests run.
  fs::current_path(cwd);
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FrmShowCncFileTest, WhileNumberingTheTextIsReadOnlyAndACloseWaitsForTheEnd) {
  TickingClock clock;
  platform::SetCurrentClock(&clock);
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += "G01 X" + std::to_string(i) + "\n";
  }
  window->OpenFile(file("long.cnc", text));
  window->show();
  // The starting values are the opposite of what is expected, so the checks fail if the timer does
  // not fire during the numbering.
  bool readOnly = false;
  bool commandEnabled = true;
  bool buttonEnabled = true;
  bool visibleAfterClose = false;
  std::string status;
  // The call is queued before the click and runs inside it, when the numbering lets messages
  // through. Closing at that moment must be put off, as the text is still being changed.
  QTimer::singleShot(0, window.get(), [&] {
    readOnly = memo()->isReadOnly();
    commandEnabled = Child<QAction>(*window, "Savefile1")->isEnabled();
    buttonEnabled = Child<QToolButton>(*window, "tbnClearProgramNumbers")->isEnabled();
    status = window->StatusPanel()->text().toStdString();
    window->close();
    visibleAfterClose = window->isVisible();
  });
  Click(*window, "tbnCreateProgramNumber");
  // The clock is a local object, so it has to be unset before the test ends and leaves a dangling
  // pointer.
  platform::SetCurrentClock(nullptr);
  EXPECT_TRUE(readOnly);
  EXPECT_FALSE(commandEnabled);
  EXPECT_FALSE(buttonEnabled);
  EXPECT_EQ(status.rfind("Process line: ", 0), 0u) << status;
  EXPECT_TRUE(visibleAfterClose);
  // The close came after the numbering, with its question.
  EXPECT_EQ(questions, V{"Info: Program has been changed - Save?"});
  EXPECT_FALSE(window->isVisible());
  const QStringList lines = memo()->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 60);
  EXPECT_EQ(lines[0], "N00000 G01 X0");
  // Numbers rise by ten from zero, so the line at index 59 gets 590, padded to five digits.
  EXPECT_EQ(lines[59], "N00590 G01 X59");
  EXPECT_EQ(window->StatusPanel()->text(), "ready");
  EXPECT_FALSE(memo()->isReadOnly());
  EXPECT_TRUE(Child<QAction>(*window, "Savefile1")->isEnabled());
}

TEST_F(FrmShowCncFileTest, ABinaryFileOpensWithoutHarm) {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) {
    // 37 is odd, so its multiples modulo 256 run through the 256 byte values before they repeat.
    // The 4096 bytes hold that run 16 times, zero bytes and lone line ends included.
    bytes += static_cast<char>((i * 37) & 0xFF);
  }
  const std::string name = file("binary.bin", bytes);
  EXPECT_TRUE(window->OpenFile(name));
  EXPECT_EQ(window->windowTitle().toStdString(), "File: " + name);
  chooser.answers.push_back((dir / "binary.copy").string());
  Trigger(*window, "Savefileas1");
  EXPECT_EQ(nelvo::test::ReadText(dir / "binary.copy"), bytes);
}

TEST_F(FrmShowCncFileTest, TheDesktopSaveDialogIsTitledAndProposesText) {
  // Built without a chooser, this window opens the Qt file dialog. It is the second window, and
  // Instance still returns the fixture's.
  TfrmShowCncFile own;
  EXPECT_EQ(TfrmShowCncFile::Instance(), window.get());
  QString title;
  QString suffix;
  QString filters;
  // The trigger blocks while the save dialog is open, so the timer must be set first. It reads the
  // dialog from inside that wait and rejects it, which lets the trigger return.
  QTimer::singleShot(0, &own, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      title = dialog->windowTitle();
      suffix = dialog->defaultSuffix();
      filters = dialog->nameFilters().join(";;");
      dialog->reject();
    }
  });
  Trigger(own, "Savefileas1");
  EXPECT_EQ(title, "Save file as");
  EXPECT_EQ(suffix, "txt");
  EXPECT_EQ(filters, "Text file (*.txt);;Cnc-file (*.cnc)");
}

}  // namespace
}  // namespace nelvo::import
