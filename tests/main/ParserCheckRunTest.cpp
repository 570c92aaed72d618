/*
 * Tests the parser check from its input folder to its report, with a fake interpreter in place of
 * the real one. Each test fills a temporary program folder with inputs and reviewed dumps, calls
 * Run, and then checks the outcome, the lines collected by the hooks and the files left behind.
 * The check works in a second temporary folder for application data, so the tests can also tell
 * where output was written. Both folders, the session and the interpreter last for the whole test,
 * so a second Run meets the files of the first.
 */
#include "main/parsercheck/ParserCheckRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "main/parsercheck/TextLines.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
  // Creates missing parent folders too, so tests can write to nested paths without preparing them.
  fs::create_directories(path.parent_path());
  // Binary mode keeps each line end as a single \n on every platform. The temporary stream is
  // closed at the end of the statement, so the file is complete before anything reads it.
  std::ofstream(path, std::ios::binary) << text;
}

std::string Dump(const std::string& input) {
  return "dump of " + input + "\nline 2\n";
}

// Writes each input's dump as an interpreter would, unless told to fail it.
struct FakeInterpreter : ParserCheckProcessor {
  // The name is recorded before the failure check, so processed also lists inputs that give no
  // dump. A failing input returns without touching the disk, which leaves a dump from an earlier
  // run where it is.
  void ProcessInput(const std::string& inputFile) override {
    processed.push_back(fs::path(inputFile).filename().string());
    const std::string name = fs::path(inputFile).filename().string();
    if (std::find(failing.begin(), failing.end(), name) != failing.end()) {
      return;
    }
    Write(fs::path(inputFile).parent_path() / "IstOutput" / ("ParserCmd_" + name),
          name == changed ? "dump of " + name + "\nline two\n" : Dump(name));
  }
  std::vector<std::string> processed;
  std::vector<std::string> failing;
  std::string changed;
};

class ParserCheckRunTest : public testing::Test {
protected:
  ParserCheckRunTest() {
    hooks.info = [this](const std::string& line) { info.push_back(line); };
    hooks.showMessage = [this](const std::string& text) { messages.push_back(text); };
    hooks.compare.waitForNext = [this] { ++waits; };
    hooks.closeCompareWindow = [this] { closed = true; };
  }
  // Plain concatenation, so it relies on TempDir::str() ending with a separator.
  std::string Verification() const { return program.str() + "Examples/Verification/"; }
  // Without reviewed, the input has no matching dump in SollOutput, and the test can supply a
  // different one.
  void AddInput(const std::string& name, bool reviewed = true) {
    Write(Verification() + name, "G01 X1\n");
    if (reviewed) {
      Write(Verification() + "SollOutput/ParserCmd_" + name, Dump(name));
    }
  }
  // A fresh check object for each call, with fixed date, time and file stamp so that report texts
  // and file names can be compared exactly.
  TParserCheckRun::TOutcome Run() {
    TParserCheckRun run(session, interpreter, hooks);
    return run.Run(program.str(), appData.str(), {"27.12.2026", "04:05:06", "20261227_040506"});
  }
  bool Has(const std::string& line) const {
    return std::find(info.begin(), info.end(), line) != info.end();
  }
  // A missing report and an empty one both give an empty list here, so tests for a missing report
  // ask the file system instead.
  std::vector<std::string> Report() const {
    return LoadTextLines(program.str() + "Parser.txt").value_or(std::vector<std::string>{});
  }

  test::TempDir program;
  test::TempDir appData;
  TCompareSession session;
  FakeInterpreter interpreter;
  TParserCheckRun::THooks hooks;
  std::vector<std::string> info;
  std::vector<std::string> messages;
  int waits = 0;
  bool closed = false;
};

TEST_F(ParserCheckRunTest, RefusedWithoutTheVerificationFolder) {
  EXPECT_EQ(Run(), TParserCheckRun::TOutcome::NotAllowed);
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Parser test is an internal function and can not be called from user."});
  EXPECT_FALSE(fs::exists(appData / "Examples"));
}

TEST_F(ParserCheckRunTest, NoInputsNoReport) {
  // This also creates the Verification folder above it, so the run gets past the refusal and stops
  // for lack of inputs.
  fs::create_directories(Verification() + "SollOutput");
  EXPECT_EQ(Run(), TParserCheckRun::TOutcome::NoInputs);
  EXPECT_FALSE(fs::exists(program / "Parser.txt"));
}

TEST_F(ParserCheckRunTest, AllEqualReportsSuccessInBothFilesAndCloses) {
  // Added in reverse order to show that processing follows the sorted names.
  AddInput("b.cnc");
  AddInput("a.cnc");
  EXPECT_EQ(Run(), TParserCheckRun::TOutcome::Success);
  EXPECT_EQ(interpreter.processed, (std::vector<std::string>{"a.cnc", "b.cnc"}));
  const std::vector<std::string> expected{"Result form Parser text 27.12.2026 Time: 04:05:06", "",
                                          "SUCCESS: No parsing errors found..."};
  EXPECT_EQ(Report(), expected);
  EXPECT_EQ(LoadTextLines(program.str() + "Parser20261227_040506.txt"), expected);
  EXPECT_TRUE(closed);
  EXPECT_EQ(waits, 0);
  // The inputs were copied and interpreted below the data folder.
  EXPECT_TRUE(fs::exists(appData / "Examples/Verification/IstOutput/ParserCmd_a.cnc"));
  // The program folder must stay free of output.
  EXPECT_FALSE(fs::exists(Verification() + "IstOutput"));
}

TEST_F(ParserCheckRunTest, OneDifferenceIsReportedAndWaitsForNext) {
  AddInput("a.cnc");
  AddInput("b.cnc");
  interpreter.changed = "b.cnc";
  EXPECT_EQ(Run(), TParserCheckRun::TOutcome::Mismatch);
  const std::string dump = appData.str() + "Examples/Verification/IstOutput/ParserCmd_b.cnc";
  EXPECT_TRUE(Has("FEHLER: Unterschied in ile " + dump));
  EXPECT_TRUE(Has("Compare mismatched file IstOutput: ParserCmd_a.cnc"));
  EXPECT_TRUE(Has("Differences in file " + dump));
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(Report(),
            (std::vector<std::string>{
                "Result form Parser text 27.12.2026 Time: 04:05:06", "Differences in file " + dump,
                " Modifies: 1         Adds: 0         Deletes: 0", "", "", "", ""}));
}

TEST_F(ParserCheckRunTest, AStaleDumpOfAFailedParseIsACountMismatch) {
  AddInput("a.cnc");
  AddInput("b.cnc");
  EXPECT_EQ(Run(), TParserCheckRun::TOutcome::Success);
  // The report and the closed flag of the first run have to go, or the checks below would see them
  // instead of the second run's result.
  fs::remove(program / "Parser.txt");
  closed = false;
  interpreter.failing = {"b.cnc"};
  // The first run left a dump for b.cnc. It must not count as a result of this run: two reviewed
  // dumps stand against one new one.
  EXPECT_EQ(Run(), TParserCheckRun::TOutcome::FoldersDiffer);
  EXPECT_TRUE(
      Has("FEHLER: Sellen sie sicher, dass sich in den Verzeichnissen nur die gleichen "
          "Dateien befinden"));
  EXPECT_FALSE(fs::exists(program / "Parser.txt"));
  EXPECT_FALSE(closed);
}

TEST_F(ParserCheckRunTest, NoDumpsAgainstReviewedOnesIsNoSuccess) {
  AddInput("a.cnc");
  interpreter.failing = {"a.cnc"};
  // With no dumps there is nothing to differ, so a check that only looked for differences would
  // wrongly report success.
  EXPECT_EQ(Run(), TParserCheckRun::TOutcome::FoldersDiffer);
}

TEST_F(ParserCheckRunTest, AMisnamedDumpStopsTheComparison) {
  AddInput("a.cnc", false);
  // One dump on each side with the same content, so the counts agree and only the names, a.cnc and
  // z.cnc, can cause the outcome.
  Write(Verification() + "SollOutput/ParserCmd_z.cnc", Dump("a.cnc"));
  EXPECT_EQ(Run(), TParserCheckRun::TOutcome::FoldersDiffer);
  EXPECT_TRUE(
      Has("FEHLER: Stellen sie sicher, dass sich in den Verzeichnissen nur die gleichen "
          "Dateien befinden"));
}

// Far more outputs than the old fixed table of marks held, written in a
// shuffled order: each mismatch is still found and named once.
TEST_F(ParserCheckRunTest, ManyOutputsInAnyOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < 150; ++i) {
    // Starting at 1000 gives every number four digits, so the text order of p1000 to p1149 is also
    // the numeric order.
    names.push_back("p" + std::to_string(1000 + i) + ".cnc");
  }
  std::shuffle(names.begin(), names.end(), std::mt19937(7));
  for (const std::string& name : names) {
    AddInput(name);
  }
  interpreter.changed = "p1140.cnc";
  EXPECT_EQ(Run(), TParserCheckRun::TOutcome::Mismatch);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(
      std::count_if(info.begin(), info.end(),
                    [](const std::string& l) { return l.starts_with("Differences in file "); }),
      1);
  EXPECT_TRUE(std::is_sorted(interpreter.processed.begin(), interpreter.processed.end()));
}

TEST(ListFileDirTest, SortedFilesOnly) {
  test::TempDir dir;
  for (const char* name : {"c", "a", "b"}) {
    Write(dir / name, "x");
  }
  fs::create_directories(dir / "folder");
  // The entry already in the list must stay in front: the function appends its sorted files and
  // neither clears nor reorders what was there. The subfolder is left out.
  std::vector<std::string> list{"kept"};
  ListFileDir(dir.str(), list);
  EXPECT_EQ(list,
            (std::vector<std::string>{"kept", dir.str() + "a", dir.str() + "b", dir.str() + "c"}));
  std::vector<std::string> none;
  ListFileDir(dir.str() + "missing/", none);
  // A missing folder is no error and adds nothing.
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace nelvo::main
