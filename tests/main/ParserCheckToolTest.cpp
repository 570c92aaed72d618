// The headless check as CI runs it, over a copy of the reviewed examples.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "main/parsercheck/TextLines.h"
#include "platform/Process.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

namespace fs = std::filesystem;

// Waiting and capturing are both needed, since the tests read the exit code and the printed text
// after the call returns.
platform::ProcessResult RunCheck(const std::string& root, const std::string& work) {
  platform::ProcessOptions options;
  options.Program = NELVO_PARSER_CHECK_PATH;
  options.Arguments = {"--parser", NELVO_PARSE_PATH, "--root", root, "--work", work};
  options.Wait = true;
  options.CaptureOutput = true;
  return platform::StartProcess(options);
}

TEST(ParserCheckToolTest, PassesOnTheExamplesAndFailsOnAChangedLine) {
  test::TempDir dir;
  const fs::path root = dir / "root";
  // Works on a copy because the test edits a reviewed dump below; the originals must stay
  // unchanged.
  fs::copy(NELVO_VERIFICATION_DIR, root, fs::copy_options::recursive);
  platform::ProcessResult result = RunCheck(root.string(), (dir / "work").string());
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("SUCCESS: No parsing errors found..."), std::string::npos);

  const std::string reviewed = (root / "SollOutput/ParserCmd_Lines.cnc").string();
  std::vector<std::string> lines = LoadTextLines(reviewed).value();
  ASSERT_GT(lines.size(), 4u);
  lines[4] += " changed";
  ASSERT_TRUE(SaveTextLines(reviewed, lines));
  // Uses the same work folder again, so output left by the first run must not hide the difference.
  result = RunCheck(root.string(), (dir / "work").string());
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("modify SollOutput line 5: " + lines[4]), std::string::npos)
      << result.Output;
  EXPECT_NE(result.Output.find(" Modifies: 1         Adds: 0         Deletes: 0"),
            std::string::npos);
}

TEST(ParserCheckToolTest, RefusesAnIncompleteCommandLine) {
  platform::ProcessOptions options;
  options.Program = NELVO_PARSER_CHECK_PATH;
  options.Arguments = {"--root", "/nonexistent"};
  options.Wait = true;
  options.CaptureOutput = true;
  const platform::ProcessResult result = platform::StartProcess(options);
  // Both --parser and --work are absent. Code 2 keeps a wrong call apart from 1, which stands for
  // differences found.
  EXPECT_EQ(result.ExitCode, 2);
}

}  // namespace
}  // namespace nelvo::main
