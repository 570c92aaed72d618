/*
 * Tests how the data folder is chosen from three variables and how it is created. AppDataDirFor
 * takes the three values as arguments, so its cases leave the environment alone, while the first
 * test reads the variable set for the test run. The creation tests work in temporary folders and
 * put back the process-wide state they replace.
 */
#include "core/AppDataDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ErrorReport.h"
#include "tests/support/TempDir.h"

namespace nelvo::core {
namespace {

TEST(AppDataDirTest, IsTheTestFolderWithATrailingSlash) {
  // NELVO_APPDATA must be set, since building a string from a null pointer is undefined.
  const std::string expected = std::string(std::getenv("NELVO_APPDATA")) + "/";
  EXPECT_EQ(AppDataDir(), expected);
  EXPECT_TRUE(std::filesystem::is_directory(AppDataDir()));
  // Equal addresses show that both calls return a reference to one lasting object.
  EXPECT_EQ(&AppDataDir(), &AppDataDir());
}

TEST(AppDataDirTest, TheVariablesChooseTheFolder) {
  // The first usable value wins, in the order nelvo, xdg, home. An empty value counts as unset and
  // a relative xdg is passed over, so "relative" with "/home/u" gives /home/u/.local/share/Nelvo/.
  // Only nelvo names the folder itself, and a slash it already has is not doubled.
  const struct {
    const char* nelvo;
    const char* xdg;
    const char* home;
    const char* dir;
  } cases[] = {
      {"/opt/nelvo", "/xdg", "/home/u", "/opt/nelvo/"},
      {"/opt/nelvo/", nullptr, nullptr, "/opt/nelvo/"},
      {"", "/xdg", "/home/u", "/xdg/Nelvo/"},
      {nullptr, "/xdg/", "/home/u", "/xdg/Nelvo/"},
      {nullptr, "relative", "/home/u", "/home/u/.local/share/Nelvo/"},
      {nullptr, "", "/home/u/", "/home/u/.local/share/Nelvo/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AppDataDirFor(c.nelvo, c.xdg, c.home), c.dir) << c.dir;
  }
  // Without HOME the account's home folder counts, and without one the bare
  // relative folder.
  const std::string fallback = AppDataDirFor(nullptr, nullptr, nullptr);
  EXPECT_TRUE(fallback.ends_with("/.local/share/Nelvo/") || fallback == "Nelvo/") << fallback;
}

TEST(AppDataDirTest, CreationMakesTheParentsWithoutGroupOrWorldWrite) {
  test::TempDir dir;
  const std::string target = (dir / "a/b/Nelvo").string() + "/";
  // With umask 0 no permission bits are masked out, so the modes checked below are the ones the
  // code asked for. It is put back before an assertion can leave the test.
  const mode_t previous = umask(0);
  const bool created = CreateAppDataDir(target);
  umask(previous);
  ASSERT_TRUE(created);
  for (const char* folder : {"a", "a/b", "a/b/Nelvo"}) {
    struct stat info {};
    ASSERT_EQ(stat((dir / folder).c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0755u) << folder;
  }
  // A folder that already exists counts as success.
  EXPECT_TRUE(CreateAppDataDir(target));
}

TEST(AppDataDirTest, AFailureIsReportedAndStartUpGoesOn) {
  test::TempDir dir;
  // A plain file where a parent folder is needed makes creation fail whatever rights the user has.
  std::ofstream(dir / "file") << "in the way";
  std::vector<std::string> shown;
  auto before =
      platform::SetErrorReportHandler([&](const std::string& text) { shown.push_back(text); });
  const bool created = CreateAppDataDir((dir / "file/Nelvo").string() + "/");
  // The handler refers to the local vector, so it must be replaced before that vector goes out of
  // scope.
  platform::SetErrorReportHandler(std::move(before));
  EXPECT_FALSE(created);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("Exception message = ")) << shown[0];
  EXPECT_NE(shown[0].find((dir / "file").string()), std::string::npos) << shown[0];
}

}  // namespace
}  // namespace nelvo::core
