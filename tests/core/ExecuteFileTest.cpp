/*
 * Checks how a parameter text is split into arguments and how programs are started with them. The
 * splitting test is plain text work; the others run real programs, a small shell script or system
 * tools, and look at the start code, the exit code and what the script wrote down. A start error
 * is reported in Code, apart from the program's own ExitCode.
 */
#include "core/ExecuteFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"

namespace nelvo::core {
namespace {

// Quotes group blanks and may stand inside an argument, and an empty pair gives an empty argument.
// A backslash only escapes a following quote, so C:\x\y stays whole. An open quote runs to the end
// of the text. No shell is involved, so ; and $HOME stay plain characters.
TEST(ExecuteFileTest, ParametersSplitAtBlanksWithQuotesGrouping) {
  using Args = std::vector<std::string>;
  const struct {
    const char* parameter;
    Args arguments;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"-c  COM3 ", {"-c", "COM3"}},
      {"\t-a\tb", {"-a", "b"}},
      {"\"two words\" x", {"two words", "x"}},
      {"pre\"fix and\"post", {"prefix andpost"}},
      {"\"\" x", {"", "x"}},
      {"say \\\"hi\\\"", {"say", "\"hi\""}},
      {"C:\\x\\y \"open", {"C:\\x\\y", "open"}},
      {"a;b $HOME", {"a;b", "$HOME"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitParameters(c.parameter), c.arguments) << c.parameter;
  }
}

// A program in a folder of its own that writes its folder and arguments to
// a file beside it.
class ExecuteFileProgramTest : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "x");
    // The temporary stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is run.
    std::ofstream(program) << "#!/bin/sh\npwd > seen.txt\nprintf '[%s]\\n' \"$@\" >> seen.txt\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  std::string seen() const {
    std::ifstream in(dir / "x/seen.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test::TempDir dir;
  // Uses dir, so it has to be declared after it.
  std::filesystem::path program = dir / "x/setup";
};

TEST_F(ExecuteFileProgramTest, AnEmptyFolderMeansTheProgramsFolder) {
  std::string windowsStyle = program.string();
  // The program path is also accepted with backslashes.
  std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
  TExecuteResult result =
      ExecuteFile(windowsStyle, "\"two words\" \\\"quoted\\\" last   ", "", true);
  ASSERT_EQ(result.Code, 0) << result.ErrorText;
  EXPECT_EQ(result.ExitCode, 0);
  // The trailing blanks of the parameter add no empty argument.
  EXPECT_EQ(seen(), (dir / "x").string() + "\n[two words]\n[\"quoted\"]\n[last]\n");
}

TEST_F(ExecuteFileProgramTest, AGivenFolderIsUsedWithoutItsTrailingSlash) {
  std::filesystem::create_directory(dir / "work");
  ASSERT_EQ(ExecuteFile(program.string(), "", dir.str() + "work/", true).Code, 0);
  // The script writes to its current folder, so finding the file here already proves the folder
  // was used.
  std::ifstream in(dir / "work/seen.txt");
  std::string folder;
  std::getline(in, folder);
  EXPECT_EQ(folder, (dir / "work").string());
}

TEST(ExecuteFileTest, AFailedStartIsReported) {
  TExecuteResult result = ExecuteFile("/no/such/setup", "-q", "", true);
  EXPECT_EQ(result.Code, ENOENT);
  EXPECT_FALSE(result.ErrorText.empty());
  // A bad working folder is reported even when the call does not wait for the program.
  EXPECT_NE(ExecuteFile("/bin/true", "", "/no/such/folder", false).Code, 0);
}

TEST(ExecuteFileTest, TheWaitCallbackMayEndTheProgram) {
  int calls = 0;
  TExecuteResult result =
      ExecuteFile("/bin/sleep", "30", "", true, [&](const platform::ProcessInfo& info, bool& stop) {
        EXPECT_GT(info.ProcessId, 0);
        // The callback runs repeatedly while waiting. The second call asks for the end, long
        // before the 30 seconds are over. Code stays 0 because the start succeeded, and ExitCode
        // becomes -1.
        stop = ++calls == 2;
      });
  EXPECT_EQ(result.Code, 0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(result.ExitCode, -1);
}

}  // namespace
}  // namespace nelvo::core
