/*
 * Tests the helpers behind a few small dialogs: version details read from an executable, the
 * preselected serial port and the opening of a web address. They are plain functions, so each test
 * passes values in and checks the result, and the web test replaces the process start with a
 * recorder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/AppDataDir.h"
#include "panels/ComPortChoice.h"
#include "panels/FileVersionInfo.h"
#include "panels/WebAddress.h"

namespace nelvo::panels {
namespace {

TEST(FileVersionInfoTest, OurProgramsCarryTheirBlockOtherFilesGiveTheEmptyRecord) {
  // The shell is a real executable but carries no such block, so it gives the same empty record as
  // a missing file.
  const TFileVersionInfo shell = FileVersionInfo("/bin/sh");
  EXPECT_EQ(shell.ProductName, "");
  EXPECT_EQ(shell.FileVersion, "");
  EXPECT_EQ(shell.FileType, "");
  EXPECT_FALSE(shell.DebugBuild);
  EXPECT_EQ(FileVersionInfo("/no/such/file").ProductName, "");

  // A copy of this program is another of our executables: its block is
  // found in the file, not taken from memory.
  const std::filesystem::path copy = std::filesystem::path(core::AppDataDir()) / "version_copy";
  // On Linux, /proc/self/exe refers to the running program. Overwriting allows for a copy left by
  // an interrupted run.
  std::filesystem::copy_file("/proc/self/exe", copy,
                             std::filesystem::copy_options::overwrite_existing);
  const TFileVersionInfo ours = FileVersionInfo(copy.string());
  std::filesystem::remove(copy);
  EXPECT_EQ(ours.ProductName, "NelvoDesk");
  EXPECT_EQ(ours.FileVersion, "1.0.0.0");
  EXPECT_EQ(ours.FileType, "Application");
  EXPECT_EQ(ours.FileFunction, "Application");
  EXPECT_EQ(ours.CompanyName, "");
}

TEST(FileVersionInfoTest, RunningProgramVersionAndName) {
  EXPECT_EQ(ReadApplicationVersion(), "1.0.0.0");
  EXPECT_EQ(ReadProductName(), "NelvoDesk");
}

TEST(FileVersionInfoTest, FileTypeTexts) {
  struct Case {
    uint32_t type, sub;
    const char* text;
  };
  // The second number selects a text within types 3 and 4, and one without an entry gives an empty
  // text, as does the unlisted type 6. For type 5 it is printed as eight hex digits, so 0x1A
  // becomes 0000001A.
  const Case cases[] = {{0, 0, "Unknown"},
                        {1, 0, "Application"},
                        {2, 0, "DLL"},
                        {3, 2, "Keyboard Driver"},
                        {3, 10, "Communications Driver"},
                        {3, 11, ""},
                        {4, 3, "Truetype Font"},
                        {4, 9, ""},
                        {5, 0x1A, "Virtual Defice Identifier = 0000001A"},
                        {6, 0, ""},
                        {7, 0, "Static-link Library"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FileTypeText(c.type, c.sub), c.text) << c.type << "/" << c.sub;
  }
}

TEST(ComPortChoiceTest, SelectsTheEqualPortElseTheFirst) {
  const std::vector<std::string> ports{"COM1", "COM6"};
  EXPECT_EQ(ComPortIndex(ports, "COM6"), 1);
  // An unknown or empty name falls back to the first entry, but an empty list has none to select
  // and gives -1.
  EXPECT_EQ(ComPortIndex(ports, "COM9"), 0);
  EXPECT_EQ(ComPortIndex(ports, ""), 0);
  EXPECT_EQ(ComPortIndex({}, "COM1"), -1);
}

TEST(WebAddressTest, OpensTheAddressThroughXdgOpenWithoutWaiting) {
  platform::ProcessOptions seen;
  // The recorder keeps the options and returns a default result, which counts as started, so no
  // browser opens during the test.
  const bool started = OpenWebAddress(kNelvoWebUrl, [&](const platform::ProcessOptions& o) {
    seen = o;
    return platform::ProcessResult{};
  });
  EXPECT_TRUE(started);
  EXPECT_EQ(seen.Program, "xdg-open");
  EXPECT_EQ(seen.Arguments, std::vector<std::string>{kNelvoWebUrl});
  EXPECT_FALSE(seen.Wait);
  EXPECT_EQ(std::string(kNelvoWebUrl).rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace nelvo::panels
