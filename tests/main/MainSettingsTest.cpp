/*
 * Exercises the settings on an INI file in a temporary folder, with reported problems gathered in
 * a vector. The usual order is ReadFirst, ReadSecond, then Write; values the file lacks keep their
 * defaults, and Write stores what is held. Other parts of the program take part through
 * TSettingsOwners, whose callbacks are handed the INI file for their own reading and writing. The
 * last test covers the debugging switch, which takes over a stored state and notes it in a memo.
 */
#include "main/MainSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "main/DebuggingSwitch.h"
#include "tests/main/MainFakes.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"

namespace nelvo::main {
namespace {

using fakes::Lines;

class MainSettingsTest : public testing::Test {
protected:
  std::string path() const { return (dir / "NelvoDesk.INI").string(); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before
  // anything reads it. An existing file is replaced.
  void write(const std::string& text) const { std::ofstream(path()) << text; }
  std::string text() const {
    std::ifstream in(path());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  MainSettings settings() {
    // Every call builds a new object on the same path, so nothing but the file carries over from
    // an earlier one.
    return MainSettings(path(), [this](const std::string& t) { reports.push_back(t); });
  }

  test::TempDir dir;
  std::vector<std::string> reports;
  TSettingsOwners owners;
};

TEST_F(MainSettingsTest, DefaultFileNameIsInTheAppDataFolder) {
  EXPECT_EQ(MainSettings().FileName(), core::AppDataDir() + "NelvoDesk.INI");
  EXPECT_EQ(MainSettings().Values().ProgramFilePfad, core::AppDataDir() + "Examples/");
}

TEST_F(MainSettingsTest, WithoutAFileTheDefaultsAreWrittenAndNoReadOnlyKey) {
  auto s = settings();
  s.ReadFirst(owners);
  s.ReadSecond(owners);
  const auto& v = s.Values();
  EXPECT_EQ(v.CommunicationPort, "RS232");
  EXPECT_EQ(v.TMRAutoMs, 50);
  EXPECT_FALSE(v.mnuTestAll);
  EXPECT_TRUE(v.mnuViewGrid);
  EXPECT_TRUE(v.mnuShowTips);
  EXPECT_FALSE(v.mAutoConnectOnStart);
  EXPECT_DOUBLE_EQ(v.V0z, 30.0);
  EXPECT_TRUE(reports.empty());
  s.Write(owners);

  platform::IniFile ini(path());
  // Doubles are stored with six decimals, so 30.0 becomes 30.000000 and 12.5 in the next test
  // 12.500000.
  EXPECT_EQ(ini.ReadString("AutoToolMeasurement", "V0z", ""), "30.000000");
  EXPECT_EQ(ini.ReadString("Pathes", "ProgramFilePfad", ""), core::AppDataDir() + "Examples/");
  EXPECT_EQ(ini.ReadString("Timer", "TMRAuto", ""), "50");
  EXPECT_EQ(ini.ReadString("Communication", "CommunicationPort", ""), "RS232");
  for (const char* key : {"mnuViewRuler", "mnuViewAxis", "mnuViewGrid", "mnuContour",
                          "mnuMillingPath", "mnuShowTips"}) {
    EXPECT_EQ(ini.ReadString("Menusettings", key, ""), "1") << key;
  }
  EXPECT_EQ(ini.ReadString("MenuSettings", "mnuEnableDebugging", ""), "0");
  EXPECT_EQ(ini.ReadString("App", "mAutoConnectOnStart", ""), "0");
  // Write must not add these keys to a new file. One that is already there stays, as the next test
  // shows with mnuTestAll=1.
  for (const char* key : {"mnuTestAll", "mnuTest", "mnuLookAhead", "mnuOpenFileAndRunAtPosition",
                          "RunParserTest", "mnuEnableDebuggingVisible"}) {
    EXPECT_FALSE(ini.ValueExists("MenuSettings", key)) << key;
  }
  EXPECT_FALSE(ini.SectionExists("LanguageSettings"));
  EXPECT_FALSE(ini.SectionExists("MenuInfo"));
}

TEST_F(MainSettingsTest, StoredValuesAreReadAndWrittenBackAndForeignSectionsSurvive) {
  // [TIMER] and [MENUSETTINGS] are spelt differently from the section names asked for below, so
  // sections have to match without regard to case.
  write(
      "[TIMER]\nTMRAuto=20\n[AutoToolMeasurement]\nV0z=12.5\n[MENUSETTINGS]\n"
      "mnuEnableDebugging=1\nmnuViewGrid=0\nmnuTestAll=1\n[Foreign]\nKeep=me\n"
      "[LanguageSettings]\nLanguageCode=zz\n[App]\nmAutoConnectOnStart=1\n");
  auto s = settings();
  s.ReadFirst(owners);
  s.ReadSecond(owners);
  const auto& v = s.Values();
  EXPECT_EQ(v.TMRAutoMs, 20);
  EXPECT_DOUBLE_EQ(v.V0z, 12.5);
  EXPECT_TRUE(v.mnuEnableDebugging);
  EXPECT_FALSE(v.mnuViewGrid);
  EXPECT_TRUE(v.mnuTestAll);
  EXPECT_TRUE(v.mAutoConnectOnStart);
  EXPECT_EQ(v.LanguageCode, "zz");
  s.Write(owners);
  platform::IniFile ini(path());
  EXPECT_EQ(ini.ReadString("Timer", "TMRAuto", ""), "20");
  EXPECT_EQ(ini.ReadString("AutoToolMeasurement", "V0z", ""), "12.500000");
  // Write has to change the existing file rather than build a new one, or a section unknown to the
  // settings would be lost.
  EXPECT_EQ(ini.ReadString("Foreign", "Keep", ""), "me");
  EXPECT_EQ(ini.ReadString("MenuSettings", "mnuTestAll", ""), "1");
}

TEST_F(MainSettingsTest, AFeedingTimerBelowOneMillisecondReadsFifty) {
  // 0 and -5 lie below the smallest period of 1 ms, and abc is no number; each ends as the default
  // 50.
  for (const char* value : {"0", "-5", "abc"}) {
    write(std::string("[Timer]\nTMRAuto=") + value + "\n");
    auto s = settings();
    s.ReadFirst(owners);
    EXPECT_EQ(s.Values().TMRAutoMs, 50) << value;
  }
}

TEST_F(MainSettingsTest, OwnersAreAskedInTheirOrder) {
  std::vector<std::string> order;
  auto reader = [&order](const char* name) {
    // name is captured by value because the parameter is gone by the time the callback runs; order
    // outlives the callbacks and can be held by reference.
    return [&order, name](const platform::IniFile&) { order.push_back(name); };
  };
  auto writer = [&order](const char* name) {
    return [&order, name](platform::IniFile&) { order.push_back(name); };
  };
  owners = {reader("params"), reader("view"), reader("controller"), reader("panel"),
            writer("params"), writer("view"), writer("controller"), writer("panel")};
  auto s = settings();
  s.ReadFirst(owners);
  s.ReadSecond(owners);
  s.Write(owners);
  // Reading goes params, view, controller, panel; writing goes controller, panel, view, params. A
  // step that throws keeps the later ones from running, so the order decides what is lost.
  EXPECT_EQ(order, (std::vector<std::string>{"params", "view", "controller", "panel", "controller",
                                             "panel", "view", "params"}));
}

TEST_F(MainSettingsTest, AFailingSecondReadShowsTheAccessMessageOnce) {
  write("[AutoToolMeasurement]\nV0z=12.5\n[App]\nmAutoConnectOnStart=1\n");
  // ReadSecond has to catch this itself: the failure arrives as a report, and the test sees no
  // exception.
  owners.ReadController = [](const platform::IniFile&) { throw std::runtime_error("broken"); };
  auto s = settings();
  s.ReadSecond(owners);
  EXPECT_EQ(reports,
            (std::vector<std::string>{"NELVO was not able to access ini-file Nelvo.ini on " +
                                      core::AppDataDir() + "Nelvo.ini"}));
  // The file holds 12.5 and 1, but the failure keeps both from being taken over, so the defaults
  // stay.
  EXPECT_DOUBLE_EQ(s.Values().V0z, 30.0);
  EXPECT_FALSE(s.Values().mAutoConnectOnStart);
}

TEST_F(MainSettingsTest, AFailingWriteStepStillWritesWhatWasChangedAndRaises) {
  // Throws only after making a change, which shows whether that change is saved or dropped.
  owners.WriteView = [](platform::IniFile& ini) {
    ini.WriteString("View3D", "Seen", "1");
    throw std::runtime_error("view failed");
  };
  bool paramsWritten = false;
  owners.WriteCncParams = [&](platform::IniFile&) { paramsWritten = true; };
  auto s = settings();
  EXPECT_EQ(test::MessageOf([&] { s.Write(owners); }), "view failed");
  // The params step comes after the view step and is not reached, nor is the Timer section
  // written. The exception still goes on to the caller, after the change made so far has been
  // saved.
  EXPECT_FALSE(paramsWritten);
  platform::IniFile ini(path());
  EXPECT_EQ(ini.ReadString("View3D", "Seen", ""), "1");
  EXPECT_FALSE(ini.SectionExists("Timer"));
}

TEST_F(MainSettingsTest, AnUnreadableFileIsReportedOnceAndNeverReplaced) {
  // A folder under the file's name can be neither read nor written as a file.
  std::filesystem::create_directory(path());
  auto s = settings();
  s.ReadFirst(owners);
  s.ReadSecond(owners);
  // Both reads meet the same obstacle, yet the user is told once.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(s.Values().CommunicationPort, "RS232");
  // Write has to raise here, whatever the message; the folder must still be in place afterwards.
  EXPECT_NE(test::MessageOf([&] { s.Write(owners); }), "no exception");
  EXPECT_TRUE(std::filesystem::is_directory(path()));
}

TEST(DebuggingSwitchTest, TheStoredStateIsKeptAndLogged) {
  for (bool stored : {false, true}) {
    Lines memo;
    TDebuggingSwitch debugging;
    debugging.ApplyStored(stored, memo);
    EXPECT_EQ(debugging.Checked(), stored);
    // The caption names what the switch would do next, while the memo names the present state:
    // stored true gives "Disable debugging" and "Debugging enabled".
    EXPECT_EQ(debugging.Caption(), stored ? "Disable debugging" : "Enable debugging");
    EXPECT_EQ(memo.lines,
              std::vector<std::string>{stored ? "Debugging enabled" : "Debugging disabled"});
  }
}

}  // namespace
}  // namespace nelvo::main
