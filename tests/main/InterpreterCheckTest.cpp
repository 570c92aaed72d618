/*
 * Runs the parser check without windows and compares its dumps with those of the separate parser
 * program and with stored expected ones. TInterpreterCheck calls back into HeadlessLoad, which
 * resets the interpreter, loads the file and has a thread plan its commands. Check and host share
 * one interpreter and one planner, so what a file leaves behind must be cleared before the next.
 * Dumps are read from an IstOutput folder beside each input, which the tests for single inputs
 * create beforehand.
 */
#include "main/parsercheck/InterpreterCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/CVector.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CamProcessingThread.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "platform/Process.h"
#include "tests/main/HeadlessStart.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

namespace fs = std::filesystem;

// Program loading as the main window does it, without its windows and with
// the start values and machine nelvo-parse uses.
struct HeadlessLoad : ParserCheckHost {
  explicit HeadlessLoad(interp::TCncProcessor& aCnc) : cnc(aCnc), planner(50) {
    test::HeadlessStart::SetUpPlanner(planner);
  }
  // Loads one file and plans it until the thread ends. The result is 2 when the error count went
  // past MaxErrors and 0 otherwise, which includes a file that LoadFile did not accept.
  int32_t ProcessFile(const std::string& file) override {
    start.Apply(cnc);
    // Errors left from the previous file would count towards this one's limit and could stop it at
    // once.
    cnc.LogStack().clear();
    if (cnc.LoadFile(file) != 0) {
      return 0;
    }
    // The planner gets its command list and a reset buffer before the thread that works on both is
    // created.
    planner.SetCmdList(&cnc.CommandList());
    planner.ResetBuffer();
    interp::TCamProcessingThread thread(&cnc, &planner);
    // Waits in slices of 10 ms so that the error count can be checked while the thread works.
    // Passing the limit only asks the thread to stop; the loop still ends when WaitFor reports the
    // end, so planner and interpreter are no longer in use on return.
    while (!thread.WaitFor(std::chrono::milliseconds(10))) {
      if (cnc.LogStack().ErrorCount() > TInterpreterCheck::MaxErrors) {
        planner.Setfinished(true);
        thread.Terminate();
      }
    }
    // Counted afresh, since the last errors may have come after the loop's final look.
    return cnc.LogStack().ErrorCount() > TInterpreterCheck::MaxErrors ? 2 : 0;
  }
  void ProcessEvents() override { ++pumps; }
  void ShowErrorStop(const std::string& file) override { errorStops.push_back(file); }

  interp::TCncProcessor& cnc;
  interp::TLAHBuffer planner;
  test::HeadlessStart start;
  std::vector<std::string> errorStops;
  int pumps = 0;
};

class InterpreterCheckTest : public testing::Test {
protected:
  // The order of the members matters: load keeps a reference to cnc, and check is given both cnc
  // and the planner inside load.
  InterpreterCheckTest() : cnc("", 20), load(cnc), check(cnc, load.planner, load, {}) {}

  test::TempDir dir;
  interp::TCncProcessor cnc;
  HeadlessLoad load;
  TInterpreterCheck check;
};

// The window's run and the headless tool must agree byte for byte, and the
// second run must not interpret the program again.
TEST_F(InterpreterCheckTest, DumpsEqualThoseOfTheParserProgram) {
  const fs::path window = dir / "window";
  const fs::path tool = dir / "tool";
  for (const fs::path& folder : {window, tool}) {
    fs::create_directories(folder / "IstOutput");
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(NELVO_VERIFICATION_DIR)) {
    // Leaves out subfolders such as SollOutput, which holds the expected dumps rather than inputs.
    if (entry.is_regular_file()) {
      names.push_back(entry.path().filename().string());
      // Each side works on its own copy, so the two runs write to separate IstOutput folders and
      // cannot overwrite each other's dumps.
      fs::copy_file(entry.path(), window / names.back());
      fs::copy_file(entry.path(), tool / names.back());
    }
  }
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    check.ProcessInput((window / name).string());
    platform::ProcessOptions options;
    options.Program = NELVO_PARSE_PATH;
    options.Arguments = {(tool / name).string()};
    // The dump is read right after the call, so the tool must have ended by then.
    options.Wait = true;
    options.CaptureOutput = true;
    ASSERT_TRUE(platform::StartProcess(options).Exited);
    const std::string dump = test::FileBytes(window / "IstOutput" / ("ParserCmd_" + name));
    // Two empty dumps would compare as equal, so this has to be checked first.
    ASSERT_FALSE(dump.empty()) << name;
    EXPECT_EQ(dump, test::FileBytes(tool / "IstOutput" / ("ParserCmd_" + name))) << name;
    EXPECT_EQ(dump, test::FileBytes(fs::path(NELVO_VERIFICATION_DIR) / "SollOutput" /
                                    ("ParserCmd_" + name)))
        << name;
  }
  EXPECT_TRUE(load.errorStops.empty());
}

TEST_F(InterpreterCheckTest, TooManyErrorsStopTheInputAndTheNextOneRunsClean) {
  std::string bad = "G00 X0 Y0\n";
  // 25 words without a number are enough to take the error count past MaxErrors.
  for (int i = 0; i < 25; ++i) {
    bad += "G01 X\n";
  }
  std::ofstream(dir / "bad.cnc") << bad;
  std::ofstream(dir / "good.cnc") << "G00 X1 Y1\nG01 X2\nM30\n";
  fs::create_directories(dir / "IstOutput");
  check.ProcessInput((dir / "bad.cnc").string());
  EXPECT_GT(cnc.LogStack().ErrorCount(), TInterpreterCheck::MaxErrors);
  EXPECT_EQ(load.errorStops, std::vector<std::string>{(dir / "bad.cnc").string()});
  check.ProcessInput((dir / "good.cnc").string());
  // The same interpreter is used again, so 0 shows that the errors of bad.cnc were cleared before
  // good.cnc was loaded.
  EXPECT_EQ(cnc.LogStack().ErrorCount(), 0);
  EXPECT_EQ(load.errorStops.size(), 1u);
  EXPECT_NE(test::FileBytes(dir / "IstOutput/ParserCmd_good.cnc").find("M30"), std::string::npos);
}

// The whole run as the main window makes it, over the reviewed examples.
TEST_F(InterpreterCheckTest, RunOverTheExamplesSucceeds) {
  test::TempDir appData;
  fs::create_directories(dir / "Examples");
  // The run works inside the folder it is given and leaves Parser.txt there, so it gets a copy of
  // the examples.
  fs::copy(NELVO_VERIFICATION_DIR, dir / "Examples/Verification", fs::copy_options::recursive);
  TCompareSession session;
  std::vector<std::string> memo;
  TParserCheckRun::THooks hooks;
  hooks.info = [&memo](const std::string& line) { memo.push_back(line); };
  TParserCheckRun run(session, check, hooks);
  EXPECT_EQ(run.Run(dir.str(), appData.str(), TReportTime::Now()),
            TParserCheckRun::TOutcome::Success);
  EXPECT_NE(test::FileBytes(dir / "Parser.txt").find("SUCCESS: No parsing errors found..."),
            std::string::npos);
  // After a successful run no dump folder may remain among the examples.
  EXPECT_FALSE(fs::exists(dir / "Examples/Verification/IstOutput"));
}

}  // namespace
}  // namespace nelvo::main
