/*
 * Appends messages to an error log in a temporary folder and reads the file back line by line. A
 * message that was written must come back as one line behind a timestamp, and a path that cannot
 * be written must give false. The log's own path is compared with the executable's path plus a
 * suffix.
 */
#include "platform/ErrorLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/NativePath.h"
#include "tests/support/TempDir.h"

namespace nelvo::platform {
namespace {

std::vector<std::string> readLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(ErrorLogTest, EachMessageAppendsOneDatedLine) {
  test::TempDir dir;
  const std::string log = (dir / "NelvoDesk.error.log").string();
  ASSERT_TRUE(AppendErrorLog(log, "Access violation"));
  // Each line-break character turns into one space: the inner \n gives "two lines" and the closing
  // \r\n gives two trailing spaces, so the entry stays on one line.
  ASSERT_TRUE(AppendErrorLog(log, "two\nlines\r\n"));
  std::vector<std::string> lines = readLines(log);
  ASSERT_EQ(lines.size(), 2u);
  const std::regex dated(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d : (.*))");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(lines[0], match, dated)) << lines[0];
  EXPECT_EQ(match[1], "Access violation");
  ASSERT_TRUE(std::regex_match(lines[1], match, dated)) << lines[1];
  EXPECT_EQ(match[1], "two lines  ");
}

TEST(ErrorLogTest, ALogThatCannotBeWrittenIsAFalseResultNotAFault) {
  test::TempDir dir;
  EXPECT_FALSE(AppendErrorLog((dir / "missing/x.error.log").string(), "lost"));
  EXPECT_FALSE(AppendErrorLog(dir.path().string(), "a folder"));
  EXPECT_FALSE(AppendErrorLog("", "no path"));
}

TEST(ErrorLogTest, TheLogLiesBesideTheProgram) {
  EXPECT_EQ(ErrorLogPath(), ExecutablePath() + ".error.log");
}

}  // namespace
}  // namespace nelvo::platform
