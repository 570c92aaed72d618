/*
 * Checks the files that the setup commands leave on disk, each test in its own temporary folder.
 * WriteToolChangeFile edits or creates the tool change program and returns true on failure, while
 * EnsureReferenceFiles fills in whichever reference file is missing. Results are read back from
 * disk, so the saved content itself is compared.
 */
#include "main/SetupFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/TextFile.h"
#include "panels/update/UpdateCrypto.h"
#include "platform/ErrorReport.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

std::vector<std::string> Read(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(core::LoadTextLines(file.string(), lines)) << file;
  return lines;
}

// Only line two is replaced; a file with a single line gets the tool word appended, and a missing
// file gets a default program.
TEST(SetupFilesTest, TheToolWordGoesOnLineTwo) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // empty: no file
    std::vector<std::string> after;
  };
  const std::vector<Case> cases{
      {"kept lines", {"; mine", "T1", "G00 Z50", "M51"}, {"; mine", "T7", "G00 Z50", "M51"}},
      {"missing file",
       {},
       {"; do not modify line 2. It has always to be at this position..", "T7",
        "Commands could be placed here", "M51"}},
      {"one line", {"M51"}, {"M51", "T7"}},
      {"empty file", {""}, {"", "T7"}},
  };
  for (const Case& c : cases) {
    // A new folder per case, so that the missing file really is missing.
    test::TempDir dir;
    const std::string file = (dir / "TcChange.txt").string();
    if (!c.before.empty()) {
      ASSERT_EQ(core::SaveTextLines(file, c.before), 0);
    }
    EXPECT_FALSE(WriteToolChangeFile(file, 7)) << c.what;
    EXPECT_EQ(Read(file), c.after) << c.what;
  }
}

TEST(SetupFilesTest, AnUnwritableToolChangeFileIsReportedAsAFailure) {
  test::TempDir dir;
  std::vector<std::string> boxes;
  const auto previous =
      platform::SetErrorReportHandler([&boxes](const std::string& text) { boxes.push_back(text); });
  // The parent folder does not exist, so the file cannot be created.
  const bool failed = WriteToolChangeFile((dir / "no such folder" / "TcChange.txt").string(), 3);
  platform::SetErrorReportHandler(previous);
  EXPECT_TRUE(failed);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Exception class name = EStreamError");
  EXPECT_EQ(boxes[1].rfind("Exception message = Cannot create file ", 0), 0u) << boxes[1];
}

TEST(SetupFilesTest, MissingReferenceFilesAreWrittenEachOnItsOwn) {
  test::TempDir dir;
  EnsureReferenceFiles(dir.str());
  EXPECT_EQ(Read(dir / "R0Move.txt"), std::vector<std::string>{"G52"});
  EXPECT_EQ(Read(dir / "R0.txt").size(), 25u);
  // Size and hash pin the exact bytes, including line ends, which the line count above would not
  // notice.
  EXPECT_EQ(std::filesystem::file_size(dir / "R0.txt"), 1273u);
  EXPECT_EQ(panels::FileSha256((dir / "R0.txt").string()),
            "31d3a2314332beb5e5837c76c2e5e2b39dcbbf5edf5d1953d8761f7ff83693df");

  // Only the missing one is written; the operator's edits stay.
  ASSERT_EQ(core::SaveTextLines((dir / "R0Move.txt").string(), {"G52", "M30"}), 0);
  std::filesystem::remove(dir / "R0.txt");
  EnsureReferenceFiles(dir.str());
  EXPECT_EQ(Read(dir / "R0Move.txt"), (std::vector<std::string>{"G52", "M30"}));
  EXPECT_EQ(std::filesystem::file_size(dir / "R0.txt"), 1273u);
}

}  // namespace
}  // namespace nelvo::main
