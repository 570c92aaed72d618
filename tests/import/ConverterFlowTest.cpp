/*
 * Takes conversions from choosing an input to saving the result, then checks the files, memo lines
 * and error reports left behind. Choosing an input reads its lines, proposes a .CNC name beside it
 * and sets an older output aside as .BAK; a run then calls the converter and writes the lines it
 * was given. Tests that skip the choice set the names by hand. What a flow has written is
 * remembered, by the flow itself or in a TWrittenOutputs shared by several flows, and that memory
 * decides whether a file is an original to keep.
 */
#include "import/ConverterFlow.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "tests/import/HpglTestSupport.h"
#include "tests/machine/settings/ReportRecorder.h"
#include "tests/support/ExceptionText.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class ConverterFlowTest : public ::testing::Test {
protected:
  void TearDown() override {
    std::error_code error;
    // The fallback folder lies outside the temporary folder, so it has to be removed here. One
    // test puts a plain file in its place; remove_all deletes either, and the error code keeps a
    // failure from throwing out of TearDown.
    fs::remove_all(core::AppDataDir() + "Examples", error);
  }

  // flow is constructed before info because of the member order, so this callback may touch info
  // only once a test is running.
  TConverterFlow flow{[this](const std::string& line) { info.push_back(line); }};
  Lines info;
  nelvo::test::TempDir dir;
  test::ScriptedFileChooser chooser;
  nelvo::test::ReportRecorder errors;
};

TEST_F(ConverterFlowTest, ChoosingAnInputKeepsTheOlderOutputAsBackup) {
  fs::create_directory(dir / "jobs");
  const std::string input = test::WriteFile(dir / "jobs" / "board.plt", "PU;\n");
  test::WriteFile(dir / "jobs" / "board.CNC", "old output\n");
  test::WriteFile(dir / "jobs" / "board.BAK", "older backup\n");
  chooser.answers.push_back(input);
  ASSERT_TRUE(flow.ChooseInput(chooser, kHpglOpenFilter, "specify File to Convert"));
  // Comparing the whole list also shows that the chooser was asked exactly once.
  EXPECT_EQ(chooser.filters, Lines{"HPGL-file|*.plt; *.txt;*.hpgl|all|*.*"});
  EXPECT_EQ(flow.InFileName(), input);
  EXPECT_EQ(flow.InFile(), Lines{"PU;"});
  EXPECT_EQ(flow.OutFileName(), (dir / "jobs" / "board.CNC").string());
  EXPECT_EQ(test::ReadFile(dir / "jobs" / "board.BAK"), "old output\n");
  EXPECT_FALSE(fs::exists(dir / "jobs" / "board.CNC"));
}

// part.CNC proposes itself as the output. Moving it to part.BAK would take the input away, so here
// the backup has to be a copy.
TEST_F(ConverterFlowTest, AnInputThatIsTheProposedOutputIsCopiedNotMoved) {
  const std::string input = test::WriteFile(dir / "part.CNC", "G00 X1\n");
  chooser.answers.push_back(input);
  ASSERT_TRUE(flow.ChooseInput(chooser, kCncFileFilter, "specify file to convert"));
  EXPECT_EQ(test::ReadFile(dir / "part.CNC"), "G00 X1\n");
  EXPECT_EQ(test::ReadFile(dir / "part.BAK"), "G00 X1\n");
  EXPECT_EQ(flow.OutFileName(), input);

  // The backup itself chosen as input is neither removed nor overwritten.
  const std::string backup = (dir / "part.BAK").string();
  // Text unlike the backup's makes a wrong copy visible: backing up part.CNC now would put "newer"
  // into the very file chosen as input.
  test::WriteFile(dir / "part.CNC", "newer\n");
  chooser.answers.push_back(backup);
  ASSERT_TRUE(flow.ChooseInput(chooser, kCncFileFilter, "specify file to convert"));
  EXPECT_EQ(test::ReadFile(backup), "G00 X1\n");
  EXPECT_EQ(test::ReadFile(dir / "part.CNC"), "newer\n");
}

TEST_F(ConverterFlowTest, TheOlderOutputIsBackedUpOncePerInputAndNeverByOurOwn) {
  const std::string input = test::WriteFile(dir / "board.plt", "PU;\n");
  const std::string other = test::WriteFile(dir / "other.plt", "PU;\n");
  test::WriteFile(dir / "board.CNC", "old output\n");
  // An ASSERT inside this lambda leaves only the lambda; the test itself goes on after a failed
  // choice.
  const auto choose = [&](const std::string& name) {
    chooser.answers.push_back(name);
    ASSERT_TRUE(flow.ChooseInput(chooser, kHpglOpenFilter, "x"));
  };
  choose(input);
  EXPECT_EQ(test::ReadFile(dir / "board.BAK"), "old output\n");
  // Chosen again before a run: the backup stays, though no output replaces it.
  choose(other);
  // The first choice already moved board.CNC away, so there is nothing to back up now. Dropping
  // the .BAK before checking that would lose the only copy of the old output.
  choose(input);
  EXPECT_EQ(test::ReadFile(dir / "board.BAK"), "old output\n");
  // Chosen again after a run: what the run wrote is no older output.
  ASSERT_EQ(flow.Run([] { return 0; }, Lines{"G00 X1"}), TRunResult::Saved);
  EXPECT_TRUE(flow.Wrote((dir / "board.CNC").string()));
  choose(input);
  EXPECT_EQ(test::ReadFile(dir / "board.BAK"), "old output\n");
  EXPECT_EQ(test::ReadFile(dir / "board.CNC"), "G00 X1\n");
  // Another dialog's flow takes that output for an older one.
  TConverterFlow next{[](const std::string&) {}};
  // This flow has its own memory and no shared one, so it cannot know that the first flow wrote
  // board.CNC.
  chooser.answers.push_back(input);
  ASSERT_TRUE(next.ChooseInput(chooser, kHpglOpenFilter, "x"));
  EXPECT_EQ(test::ReadFile(dir / "board.BAK"), "G00 X1\n");
}

// No input is chosen here, so it is the run that must keep the input before writing over it.
TEST_F(ConverterFlowTest, AnOutputOverItsOwnInputKeepsTheInputFirst) {
  const std::string input = test::WriteFile(dir / "board.plt", "PU;\n");
  const std::string kept = (dir / "board.BAK").string();
  flow.SetInFileName(input);
  flow.SetOutFileName(input);
  ASSERT_EQ(flow.Run([] { return 0; }, Lines{"G00 X1"}), TRunResult::Saved);
  EXPECT_EQ(test::ReadFile(input), "G00 X1\n");
  EXPECT_EQ(test::ReadFile(kept), "PU;\n");
  EXPECT_EQ(info.front(), "Input file kept as " + kept);
  // Written over again: it holds our own output, the backup stays.
  info.clear();
  ASSERT_EQ(flow.Run([] { return 0; }, Lines{"G00 X2"}), TRunResult::Saved);
  EXPECT_EQ(test::ReadFile(kept), "PU;\n");
  // The first memo line is the save line this time, which shows that no second backup was
  // announced.
  EXPECT_EQ(info.front(), "Save output file to " + input);
  // A .BAK that is its own output cannot be kept beside itself: the output
  // goes to the fallback folder instead.
  flow.SetInFileName(kept);
  flow.SetOutFileName(kept);
  ASSERT_EQ(flow.Run([] { return 0; }, Lines{"G00 X3"}), TRunResult::Saved);
  EXPECT_EQ(test::ReadFile(kept), "PU;\n");
  EXPECT_EQ(flow.OutFileName(), core::AppDataDir() + "Examples/board.BAK");
}

// Each call makes a new flow, as reopening a dialog would, and only outputs outlives it. The
// second run must therefore recognise the first run's "G00 X1" through the shared object.
TEST_F(ConverterFlowTest, FlowsSharingTheirOutputsNeverBackUpEachOthersOutput) {
  const std::string input = test::WriteFile(dir / "board.plt", "PU;\n");
  test::WriteFile(dir / "board.CNC", "old output\n");
  TWrittenOutputs outputs;
  const auto openAndRun = [&](const std::string& output) {
    TConverterFlow opening{[](const std::string&) {}, &outputs};
    chooser.answers.push_back(input);
    ASSERT_TRUE(opening.ChooseInput(chooser, kHpglOpenFilter, "x"));
    ASSERT_EQ(opening.Run([] { return 0; }, Lines{output}), TRunResult::Saved);
  };
  openAndRun("G00 X1");
  openAndRun("G00 X2");
  EXPECT_EQ(test::ReadFile(dir / "board.BAK"), "old output\n");
  EXPECT_EQ(test::ReadFile(dir / "board.CNC"), "G00 X2\n");
  // Changed by hand since: an original again, kept at the next choice.
  test::WriteFile(dir / "board.CNC", "edited by hand\n");
  // The name is still the one written before, but the contents differ from "G00 X2", so a
  // remembered name alone is not enough to skip the backup.
  openAndRun("G00 X3");
  EXPECT_EQ(test::ReadFile(dir / "board.BAK"), "edited by hand\n");
}

TEST_F(ConverterFlowTest, NamesWithoutExtensionCancelAndFailedBackups) {
  const std::string plate = test::WriteFile(dir / "plate", "SP1;\n");
  chooser.answers.push_back(plate);
  ASSERT_TRUE(flow.ChooseInput(chooser, kHpglOpenFilter, "x"));
  // With no extension to replace, .CNC is appended: "plate" becomes "plate.CNC".
  EXPECT_EQ(flow.OutFileName(), plate + ".CNC");

  // An empty answer stands for a cancelled dialog. The call returns false and the dialog title
  // takes the place of the input name.
  chooser.answers.push_back(std::nullopt);
  EXPECT_FALSE(flow.ChooseInput(chooser, kHpglOpenFilter, "specify File to Convert"));
  EXPECT_EQ(flow.InFileName(), "specify File to Convert");

  // A backup name taken by a folder with contents cannot be made.
  const std::string board = test::WriteFile(dir / "board.plt", "SP1;\n");
  test::WriteFile(dir / "board.CNC", "old\n");
  fs::create_directory(dir / "board.BAK");
  test::WriteFile(dir / "board.BAK" / "inside", "x");
  chooser.answers.push_back(board);
  // The failed backup raises instead of going on, and the proposed output shrinks to the bare name
  // "board.CNC" without a folder. The old output stays where it was.
  EXPECT_EQ(nelvo::test::MessageOf([&] { flow.ChooseInput(chooser, kHpglOpenFilter, "x"); }),
            "Unable to create backup file. Specify also output file name");
  EXPECT_EQ(flow.OutFileName(), "board.CNC");
  EXPECT_EQ(test::ReadFile(dir / "board.CNC"), "old\n");

  // A chosen file that does not exist raises; false is kept for the cancelled choice.
  chooser.answers.push_back((dir / "missing.plt").string());
  EXPECT_THROW(flow.ChooseInput(chooser, kHpglOpenFilter, "x"), std::exception);
}

TEST_F(ConverterFlowTest, ARunWritesTheOutputAndItsLines) {
  flow.SetInFileName("in.plt");
  flow.SetOutFileName((dir / "out.CNC").string());
  const Lines output = {"G00 X1", "G01 X2"};
  // The callback given last runs between the save line and the success line, so a caller can add
  // its own lines there.
  EXPECT_EQ(flow.Run([] { return 0; }, output, [this] { info.push_back("own"); }),
            TRunResult::Saved);
  EXPECT_EQ(test::ReadFile(dir / "out.CNC"), "G00 X1\nG01 X2\n");
  EXPECT_EQ(info, (Lines{"Save output file to " + (dir / "out.CNC").string(), "own",
                         "Conversion successfully done.."}));
  EXPECT_EQ(flow.OutFile(), output);

  info.clear();
  // A nonzero converter result ends the run before saving, even though output lines are at hand.
  EXPECT_EQ(flow.Run([] { return 1; }, output), TRunResult::ConverterFailed);
  EXPECT_EQ(info, Lines{"Error on processing Excellon file"});
  info.clear();
  EXPECT_EQ(flow.Run([] { return 0; }, Lines{}), TRunResult::Empty);
  EXPECT_EQ(info, (Lines{"Output file empty...", "no data saved.."}));
}

TEST_F(ConverterFlowTest, AnExceptionEndsTheRunWithNothingWritten) {
  test::WriteFile(dir / "out.CNC", "old\n");
  flow.SetInFileName("/jobs/in.plt");
  flow.SetOutFileName((dir / "out.CNC").string());
  // These stand for lines made before the converter threw. They must not reach out.CNC, which
  // keeps its old text.
  const Lines output = {"partial"};
  EXPECT_EQ(flow.Run([]() -> int { throw std::runtime_error("bad number"); }, output),
            TRunResult::Exception);
  EXPECT_EQ(errors.texts(), Lines{"Error on loading /jobs/in.plt"});
  // The memo's last line says the run failed, not that it started.
  EXPECT_EQ(info, Lines{"Error on loading /jobs/in.plt"});
  EXPECT_EQ(test::ReadFile(dir / "out.CNC"), "old\n");
}

TEST_F(ConverterFlowTest, AnUnwritableFolderFallsBackToExamples) {
  test::WriteFile(dir / "file.txt", "a regular file\n");
  // A path that leads through a regular file cannot be opened by any user, root included, which
  // removed write permission would not ensure.
  flow.SetOutFileName((dir / "file.txt" / "board.CNC").string());
  ASSERT_EQ(flow.Run([] { return 0; }, Lines{"G00 X1"}), TRunResult::Saved);
  const std::string fallback = core::AppDataDir() + "Examples/board.CNC";
  EXPECT_EQ(flow.OutFileName(), fallback);
  EXPECT_EQ(test::ReadFile(fallback), "G00 X1\n");
  EXPECT_EQ(info.front(), "Save output file to " + fallback);
  // A save that succeeds in the fallback folder is no error; only the new output name and the memo
  // line tell of the move.
  EXPECT_TRUE(errors.texts().empty());
}

TEST_F(ConverterFlowTest, BothWritesFailingGiveAnErrorAndNoSuccess) {
  // A regular file named Examples keeps the fallback folder from being created, so the second
  // write fails as well. The single report names the fallback path, the last one tried.
  test::WriteFile(core::AppDataDir() + "Examples", "in the way\n");
  test::WriteFile(dir / "file.txt", "a regular file\n");
  flow.SetOutFileName((dir / "file.txt" / "board.CNC").string());
  EXPECT_EQ(flow.Run([] { return 0; }, Lines{"G00 X1"}), TRunResult::SaveFailed);
  const std::string fallback = core::AppDataDir() + "Examples/board.CNC";
  EXPECT_EQ(errors.texts(), Lines{"Error on saving " + fallback});
  EXPECT_EQ(info, Lines{"Error on saving " + fallback});
}

TEST_F(ConverterFlowTest, AWriteFailingMidwayLeavesTheOldOutputWhole) {
  const std::string old = std::string(100, 'o') + "\n";
  const std::string out = test::WriteFile(dir / "out.CNC", old);
  flow.SetOutFileName(out);
  // Files may grow to 1 KiB only: the new output fails while being written.
  struct sigaction ignore {};
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that the flow can handle.
  ignore.sa_handler = SIG_IGN;
  struct sigaction previousAction {};
  sigaction(SIGXFSZ, &ignore, &previousAction);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit limit = previous;
  // Only the soft limit is lowered, so the process may raise it again afterwards.
  limit.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &limit);
  // A thousand lines of 18 characters plus line break make 19000 bytes, far beyond 1024. The limit
  // holds for the fallback folder too, hence SaveFailed.
  const TRunResult result = flow.Run([] { return 0; }, Lines(1000, "G01 X1.2345 Y6.789"));
  // Limit and signal action are restored before the checks, so that neither reading back nor the
  // test's own output runs under them.
  setrlimit(RLIMIT_FSIZE, &previous);
  sigaction(SIGXFSZ, &previousAction, nullptr);
  EXPECT_EQ(result, TRunResult::SaveFailed);
  EXPECT_EQ(test::ReadFile(out), old);
}

// The header has a fixed length of eight lines, which lets callers skip it by count.
TEST(ConverterHeader, NamesTheInputAndTheMaker) {
  const auto header = ConverterHeader("C:/a.plt");
  ASSERT_EQ(header.size(), 8u);
  EXPECT_EQ(header[1], "; Conversion of file: C:/a.plt to CNC-code");
  EXPECT_EQ(header[6], "; " + std::string(46, '-'));
  EXPECT_EQ(header[7], ";");
}

}  // namespace
}  // namespace nelvo::import
