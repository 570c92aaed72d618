/*
 * Exercises TProgramTextModel, the editor behind a program window: opening, saving, the questions
 * about unsaved changes, numbering and comma replacement. Files, the chooser, the yes-or-no
 * question and the error boxes are all scripted or recorded, so a test can check what the user
 * would have seen. The modified flag links most of it: edits set it, a successful save clears it,
 * and Save, Open and Close act on it.
 */
#include "import/ProgramTextModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;
using V = std::vector<std::string>;
using nelvo::test::ReadText;
using nelvo::test::WriteText;

// A manual clock that moves on by a millisecond at every reading, so a run
// that watches the tick count sees time pass line by line.
class SteppingClock final : public platform::Clock {
public:
  uint64_t TickCount() const override {
    // Moves on before reading, so two readings in a row are never equal. The performance counter
    // does not step.
    manual.Advance(1);
    return manual.TickCount();
  }
  int64_t PerformanceCounter() const override { return manual.PerformanceCounter(); }
  int64_t PerformanceFrequency() const override { return manual.PerformanceFrequency(); }
  void Pass(uint32_t ms) override { manual.Advance(ms); }

  // Mutable because TickCount is const and still has to advance it.
  mutable platform::ManualClock manual;
};

class ProgramTextModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetCurrentClock(&clock);
    // Records caption and text and returns the member answer, which is No until a test changes it.
    model.SetQuestion([this](const std::string& text, const std::string& caption) {
      questions.push_back(caption + ": " + text);
      return answer;
    });
  }
  void TearDown() override { platform::SetCurrentClock(nullptr); }

  std::string file(const std::string& name, const std::string& bytes) {
    WriteText(dir / name, bytes);
    return (dir / name).string();
  }

  SteppingClock clock;
  nelvo::test::TempDir dir;
  TProgramTextModel model;
  test::ScriptedFileChooser chooser;
  nelvo::test::ErrorRecorder boxes;
  V questions;
  bool answer = false;
};

TEST_F(ProgramTextModelTest, AFileIsShownAndSavedInItsOwnEncodingAndLineEnds) {
  // The byte E4 followed by a plain letter is not valid UTF-8, so the file is taken as
  // Windows-1252. In memory the text is UTF-8, where the same letter is C3 A4.
  const std::string ansi = "G01 X1 ; \xE4nderung\r\nM30\r\n";
  model.OpenFile(file("ansi.cnc", ansi));
  EXPECT_EQ(model.Encoding(), TTextEncoding::Windows1252);
  EXPECT_EQ(model.Lines(), (V{"G01 X1 ; \xC3\xA4nderung", "M30"}));
  EXPECT_EQ(model.Caption(), "File: " + (dir / "ansi.cnc").string());
  EXPECT_FALSE(model.Modified());
  EXPECT_TRUE(model.SaveFile((dir / "copy.cnc").string()));
  // Comparing bytes shows that saving turns the text back to Windows-1252 and keeps CR LF.
  EXPECT_EQ(ReadText(dir / "copy.cnc"), ansi);
  EXPECT_EQ(model.FileName(), (dir / "copy.cnc").string());

  // There is no line end after the last line, and saving must not add one.
  const std::string utf8 = "G00 X1\n; \xC3\xA4\nM30";
  model.OpenFile(file("utf8.cnc", utf8));
  EXPECT_EQ(model.Encoding(), TTextEncoding::Utf8);
  model.SaveFile((dir / "copy.cnc").string());
  EXPECT_EQ(ReadText(dir / "copy.cnc"), utf8);
  EXPECT_FALSE(fs::exists("temp.tmp"));
}

TEST_F(ProgramTextModelTest, AFileThatCannotBeReadKeepsTextNameAndCaption) {
  model.OpenFile(file("a.cnc", "G00 X1\n"));
  const std::string caption = model.Caption();
  EXPECT_FALSE(model.OpenFile((dir / "missing.cnc").string()));
  // A folder fails like a missing file and also brings up a box.
  EXPECT_FALSE(model.OpenFile(dir.path().string()));
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[0].rfind("Exception message = Cannot open file", 0), 0u) << boxes.texts[0];
  EXPECT_EQ(model.Lines(), V{"G00 X1"});
  EXPECT_EQ(model.FileName(), (dir / "a.cnc").string());
  EXPECT_EQ(model.Caption(), caption);
  // A binary file opens as Windows-1252 text.
  EXPECT_TRUE(model.OpenFile(file("bin", std::string("\0\xFF\x81\n\r\x01", 6))));
  EXPECT_EQ(model.Lines().size(), 2u);
}

TEST_F(ProgramTextModelTest, SaveWritesOnlyWhenModifiedAndAFailureKeepsAll) {
  const std::string name = file("a.cnc", "G00 X1\n");
  model.OpenFile(name);
  // Changing the file behind the model makes an unwanted write visible: it would bring G00 X1
  // back.
  WriteText(name, "changed outside\n");
  model.Save();
  EXPECT_EQ(ReadText(name), "changed outside\n");
  model.SetText("G00 X2");
  model.Save();
  // The set text has no line end, but the saved file ends with one, as the opened file did.
  EXPECT_EQ(ReadText(name), "G00 X2\n");
  EXPECT_FALSE(model.Modified());

  model.SetText("G00 X3");
  // The folder does not exist, so the write fails and the model stays with the old name.
  EXPECT_FALSE(model.SaveFile((dir / "gone" / "b.cnc").string()));
  EXPECT_EQ(model.FileName(), name);
  EXPECT_EQ(model.Caption(), "File: " + name);
  // No file opened yet: saving fails the same way and the change stays.
  TProgramTextModel fresh;
  fresh.SetText("G00");
  fresh.Save();
  EXPECT_TRUE(fresh.Modified());
  EXPECT_EQ(fresh.Caption(), "Cnc-File view");
  // One box for the missing folder and one for the model without a file.
  EXPECT_EQ(boxes.texts.size(), 2u);
}

TEST_F(ProgramTextModelTest, SaveAsWithNoWritesNothingAndCloseStillAsks) {
  const std::string first = file("a.cnc", "G00 X1\n");
  const std::string existing = file("b.cnc", "keep\n");
  model.OpenFile(first);
  model.SetText("G00 X9");
  // The target exists, so SaveAs has to ask, and the answer is still No.
  chooser.answers.push_back(existing);
  model.SaveAs(chooser);
  EXPECT_EQ(chooser.filters.back(), kProgramSaveFilter);
  EXPECT_EQ(questions,
            V{"File already exists: File already exists, shall it be overswritten?"});
  EXPECT_EQ(ReadText(existing), "keep\n");
  answer = true;
  EXPECT_TRUE(model.Close());
  EXPECT_EQ(questions.back(), "Info: Program has been changed - Save?");
  // The refused target did not become the file name, so the save at closing goes to the first
  // file.
  EXPECT_EQ(ReadText(first), "G00 X9\n");
}

// Only a text that reached a file counts as unchanged; every way a "Save
// file as" ends without writing keeps the change and the close's question.
TEST_F(ProgramTextModelTest, ATextSavedAsCountsAsUnchangedAndOnlyThen) {
  // One way a "Save file as" can end; overwrite is also the answer to the question at closing.
  struct Case {
    const char* name;
    const char* target;  // null: the save dialog is cancelled
    bool overwrite;
    bool saved;
  };
  const Case cases[] = {
      {"new name", "new.cnc", false, true},      {"existing, Yes", "old.cnc", true, true},
      {"existing, No", "old.cnc", false, false}, {"folder missing", "gone/new.cnc", false, false},
      {"cancelled", nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are written anew for each case because an earlier case may have saved over them,
    // and new.cnc is removed so that it really is new.
    const std::string first = file("a.cnc", "G00 X1\n");
    file("old.cnc", "keep\n");
    fs::remove(dir / "new.cnc");
    TProgramTextModel editor;
    V asked;
    editor.SetQuestion([&](const std::string& text, const std::string&) {
      asked.push_back(text);
      return c.overwrite;
    });
    editor.OpenFile(first);
    editor.SetText("G00 X9");
    // An empty optional stands for the cancelled dialog.
    chooser.answers.push_back(c.target ? std::optional((dir / c.target).string()) : std::nullopt);
    editor.SaveAs(chooser);
    EXPECT_EQ(editor.Modified(), !c.saved);
    if (c.saved) {
      EXPECT_EQ(ReadText(dir / c.target), "G00 X9\n");
    }
    asked.clear();
    // Close succeeds with either answer; what differs is whether it asked. After a save it must
    // not ask.
    EXPECT_TRUE(editor.Close());
    EXPECT_EQ(asked.size(), c.saved ? 0u : 1u);
    // An edit after the save is a change again.
    editor.SetText("G00 X8");
    asked.clear();
    editor.Close();
    EXPECT_EQ(asked, V{"Program has been changed - Save?"});
  }
}

TEST_F(ProgramTextModelTest, OpenAsksAboutAChangedText) {
  model.SetText("G00");
  chooser.answers.push_back(file("a.cnc", "M30\n"));
  model.Open(chooser);
  // The answer is No, so the changed text is given up and the chosen file replaces it.
  EXPECT_EQ(questions, V{"Info: program has been changed - Save?"});
  EXPECT_EQ(model.Lines(), V{"M30"});
}

TEST_F(ProgramTextModelTest, NumberingPumpsLocksTheTextAndHoldsAClose) {
  V lines(1200, "G01 X1");
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  // Removes the last line end, so that the text has 1200 lines and no empty one behind them.
  text.pop_back();
  model.SetText(text);
  // Setting the text marks it as modified. Clearing the flag lets the later check show that
  // numbering sets it.
  model.SetModified(false);
  V statuses;
  bool closedDuring = true;
  // The callback runs in the middle of numbering, when a real window would handle its messages.
  // Commands are off, typing is refused and Close returns false but is remembered.
  model.CreateProgramNumbers([&] {
    statuses.push_back(model.Status());
    EXPECT_FALSE(model.CommandsEnabled());
    EXPECT_FALSE(model.SetText("typed"));
    closedDuring = model.Close();
  });
  EXPECT_FALSE(closedDuring);
  ASSERT_GE(statuses.size(), 2u);
  EXPECT_EQ(statuses[0], "Process line: 299");
  EXPECT_EQ(statuses[1], "Process line: 799");
  EXPECT_EQ(model.Status(), "ready");
  EXPECT_TRUE(model.Modified());
  EXPECT_TRUE(model.CommandsEnabled());
  // 1200 lines get the step 10, and 1199 * 10 = 11990.
  EXPECT_EQ(model.Lines().back(), "N11990 G01 X1");
  // The remembered close is handed out once; taking it clears it, so the caller has to act on the
  // first true.
  EXPECT_TRUE(model.TakeClosePending());
  EXPECT_FALSE(model.TakeClosePending());
}

TEST_F(ProgramTextModelTest, ClearingAndCommasChangeTheTextInPlace) {
  // With no text there is nothing to remove, and the flag stays clear.
  model.ClearProgramNumbers();
  EXPECT_FALSE(model.Modified());
  model.SetText("N00010 G01 X1,5 ; a,b\nn5 X");
  model.SetModified(false);
  model.ClearProgramNumbers();
  EXPECT_TRUE(model.Modified());
  model.SetModified(false);
  // The result is 0 and not a count, as two commas are replaced here. The one inside the comment
  // changes too.
  EXPECT_EQ(model.ReplaceCommas(), 0);
  EXPECT_EQ(model.Text(), "G01 X1.5 ; a.b\nn5 X");
  EXPECT_TRUE(model.Modified());
}

TEST_F(ProgramTextModelTest, AMissingViewerIsNotStarted) {
  // A viewer that is not there is reported by the return value alone, without a box.
  EXPECT_FALSE(model.StartViewer());
  EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
}  // namespace nelvo::import
