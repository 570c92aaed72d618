/*
 * Checks how the update settings are read from the [Setup] section of the ini file, replaced by
 * defaults where a value is unacceptable, and written back. Each test works in its own temporary
 * directory and passes a recording sink, whose lines show what was logged. IsBareName, the rule
 * for plain file names, is tested on its own at the end.
 */
#include "panels/update/UpdateSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/IniFile.h"
#include "tests/panels/update/RecordingUpdateSink.h"
#include "tests/support/TempDir.h"

namespace nelvo::panels {
namespace {

// The temporary stream is closed when the statement ends, so the text is complete on disk before
// the settings are read.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

TEST(UpdateSettingsTest, NoSetupSectionGivesTheDefaults) {
  nelvo::test::TempDir dir;
  test::TRecordingUpdateSink log;
  const TUpdateSettings settings = ReadUpdateSettings(dir.str(), log);
  EXPECT_EQ(settings.DownloadLink, BuiltInDownloadLink());
  // The built-in link has to pass the same check as a configured one.
  EXPECT_TRUE(IsDownloadLink(settings.DownloadLink));
  EXPECT_EQ(settings.UpdateFilename, "Updates.txt");
  EXPECT_EQ(settings.RelativeUpdateDirectory, "_Updates");
  EXPECT_TRUE(log.lines.empty());
}

TEST(UpdateSettingsTest, AFileSpelledInOtherCaseIsReadAndWrittenInPlace) {
  nelvo::test::TempDir dir;
  // Both the file name and the key "Downloadlink" differ in case from the spellings used elsewhere
  // in these tests, and both must still be found.
  WriteText(dir / "NelvoDesk.ini",
            "[View]\nZoom=2\n[Setup]\nDownloadlink=http://127.0.0.1:1/u/\nUpdateFilename=List.txt\n"
            "RelativeUpdateDirectory=New\n");
  test::TRecordingUpdateSink log;
  const TUpdateSettings settings = ReadUpdateSettings(dir.str(), log);
  EXPECT_EQ(settings.DownloadLink, "http://127.0.0.1:1/u/");
  EXPECT_EQ(settings.UpdateFilename, "List.txt");
  EXPECT_EQ(settings.RelativeUpdateDirectory, "New");

  WriteUpdateSettings(dir.str(), log);
  // Writing must reuse the existing file. On a case-sensitive file system a second file would
  // otherwise appear beside it.
  EXPECT_FALSE(std::filesystem::exists(dir / "NelvoDesk.INI"));
  const platform::IniFile ini((dir / "NelvoDesk.ini").string());
  // Writing replaces the three update values but leaves other sections alone.
  EXPECT_EQ(ini.ReadString("View", "Zoom", ""), "2");
  EXPECT_EQ(ini.ReadString("Setup", "DownloadLink", ""), BuiltInDownloadLink());
  EXPECT_EQ(ini.ReadString("Setup", "UpdateFilename", ""), "Updates.txt");
  EXPECT_EQ(ini.ReadString("Setup", "RelativeUpdateDirectory", ""), "_Updates");
}

TEST(UpdateSettingsTest, UnsafeValuesFallBackToTheirDefaults) {
  struct Case {
    const char* link;
    const char* list;
    const char* folder;
  };
  for (const Case& c :
       {Case{"ftp://host/u/", "../Updates.txt", ".."}, Case{"http://host/u", "/etc/passwd", "a/b"},
        Case{"file:///tmp/", "sub\\x", "."}}) {
    nelvo::test::TempDir dir;
    WriteText(dir / "NelvoDesk.INI", std::string("[Setup]\nDownloadLink=") + c.link +
                                         "\nUpdateFilename=" + c.list +
                                         "\nRelativeUpdateDirectory=" + c.folder + "\n");
    test::TRecordingUpdateSink log;
    const TUpdateSettings settings = ReadUpdateSettings(dir.str(), log);
    EXPECT_EQ(settings.DownloadLink, BuiltInDownloadLink()) << c.link;
    EXPECT_EQ(settings.UpdateFilename, "Updates.txt") << c.list;
    EXPECT_EQ(settings.RelativeUpdateDirectory, "_Updates") << c.folder;
  }
}

TEST(UpdateSettingsTest, AnUnreadableFileIsLoggedAndNotOverwritten) {
  nelvo::test::TempDir dir;
  // A directory under the ini file's name makes the path exist while it cannot be read as a file.
  std::filesystem::create_directory(dir / "NelvoDesk.INI");
  test::TRecordingUpdateSink log;
  const TUpdateSettings settings = ReadUpdateSettings(dir.str(), log);
  EXPECT_EQ(settings.UpdateFilename, "Updates.txt");
  // Stops the test here if nothing was logged, because the next check reads the first line.
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines[0], "No update information found, create Standard Ini-File");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "NelvoDesk.INI"));
}

TEST(UpdateSettingsTest, BareNames) {
  EXPECT_TRUE(IsBareName("Release.txt"));
  EXPECT_TRUE(IsBareName("setup-1.0_x.run"));
  // 255 characters is the longest name accepted; 256 is among the refused ones below.
  EXPECT_TRUE(IsBareName(std::string(255, 'a')));
  // The last entry is given its length of 3 explicitly, since a plain literal would end at the
  // zero byte and leave just "a".
  for (const std::string& bad :
       std::vector<std::string>{"", ".", "..", "../x", "/etc/x", "sub/x", "a b", "x\\y",
                                std::string(256, 'a'), std::string("a\0b", 3)}) {
    EXPECT_FALSE(IsBareName(bad)) << bad;
  }
}

}  // namespace
}  // namespace nelvo::panels
