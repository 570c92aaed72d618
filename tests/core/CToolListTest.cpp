/*
 * Tests the tool table: the sequence files and settings in the turret folder, its size, and its
 * use from two threads. Given a count, the constructor builds the tools, writes their sequence
 * files and loads Tools.ini; without a count the list has no file name. SetParams changes a tool
 * in memory and SaveToolParams writes the table, so a second list on the same folder shows what
 * was stored. Tools are handed out as shared pointers and can outlive their place in the table.
 */
#include "core/CToolList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "tests/core/FreshTurret.h"

namespace nelvo::core {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

class CToolListTest : public test::FreshTurret {};

TEST_F(CToolListTest, AFreshFolderGetsEightyTemplatesAndTheFileDefaults) {
  TMessageLogger log;
  TCToolList list(&log, 20);
  ASSERT_EQ(list.Count(), 20);

  std::set<std::string> expected;
  for (int tool = 0; tool < 20; ++tool) {
    for (const char* suffix : {"_Home.txt", "_Store.txt", "_Select.txt", "_Get.txt"}) {
      expected.insert("TT0_Tool" + std::to_string(tool) + suffix);
    }
  }
  // Twenty tools with four sequences each make 80 names. Comparing sets fails on an extra file as
  // well as on a missing one.
  EXPECT_EQ(TurretFiles(), expected);
  // Its files move the machine with the height correction off.
  const auto permissions = std::filesystem::status(TurretDir()).permissions();
  EXPECT_EQ(
      permissions & (std::filesystem::perms::group_write | std::filesystem::perms::others_write),
      std::filesystem::perms::none);
  EXPECT_THAT(test::Lines(TurretDir() + "TT0_Tool3_Get.txt"),
              ElementsAre("; Tool change definition for NELVO Zivo",
                          "; please fill with appropriate G-Code", ";", "; Get tool from turret",
                          "G00 Z30 ; move down", "M12     ; lock tool",
                          "G00 Z50 ; ready for next CNC-command"));

  // These values come from loading without a settings file, not from construction: tool 24 has a
  // diameter of 48.0 before loading, while tool 5 has 2.0 here.
  const std::shared_ptr<TCTool> tool = list.Get(5);
  EXPECT_EQ(tool->Name(), "T05 not specified ");
  EXPECT_EQ(tool->Diameter(), 2.0);
  EXPECT_EQ(tool->KorrZ(), 20.0);
  EXPECT_EQ(tool->Speed(), 10000);
  EXPECT_EQ(tool->Feed(), 2000);
  EXPECT_EQ(tool->Flags(), 0);
  EXPECT_EQ(list.ToolListPathAndFileName(), TurretDir() + "Tools.ini");
}

TEST_F(CToolListTest, SavingWritesEveryKeyInOrderAndKeepsForeignSections) {
  std::filesystem::create_directories(TurretDir());
  // The foreign section exists before the list does, so it has to survive both loading and saving.
  test::Write(TurretDir() + "Tools.ini", "[Foreign]\nKeep=1\n");
  TMessageLogger log;
  TCToolList list(&log, 20);
  // The feed of 700 comes before the speed of 12000, and the four offsets follow. Swapped numbers
  // would still compile, so the reading back below checks each one.
  list.SetParams(3, "drill 3", 3.5, 700, 12000, 0.5, -0.25, 31.5, 2, ttAutoMeasure);
  ASSERT_EQ(list.SaveToolParams(), 0);

  const platform::IniFile ini(TurretDir() + "Tools.ini");
  std::vector<std::string> keys;
  for (int tool = 0; tool < 20; ++tool) {
    // Tool numbers in the keys have two digits, T03 and T12, unlike those in the sequence file
    // names, such as Tool3.
    const std::string t = (tool < 10 ? "T0" : "T") + std::to_string(tool);
    for (const char* suffix : {"_Name", "_Diameter", "_Height", "_Speed", "_Feed", "_KorrX",
                               "_KorrY", "_KorrW", "_Flags"}) {
      keys.push_back(t + suffix);
    }
  }
  // The section is read as an ordered list, so this checks the order of the keys as well as their
  // names.
  EXPECT_EQ(ini.ReadSection("Tools"), keys);
  EXPECT_EQ(ini.ReadString("Foreign", "Keep", ""), "1");
  EXPECT_EQ(ini.ReadString("Tools", "T03_KorrY", ""), "-0.25");

  // A new list on the same folder can know these values only from the file.
  TCToolList reloaded(&log, 20);
  const TToolParams params = reloaded.Get(3)->ToolParams();
  EXPECT_EQ(params.Name, "drill 3");
  EXPECT_EQ(params.Diameter, 3.5);
  EXPECT_EQ(params.Feed, 700);
  EXPECT_EQ(params.Speed, 12000);
  EXPECT_TRUE(params.Korr.Equal(TCVector(0.5, -0.25, 31.5, 2), 0));
  EXPECT_EQ(params.Flags, ttAutoMeasure);
  EXPECT_EQ(reloaded.GetFeed(3), 700);
}

TEST_F(CToolListTest, ASaveThatCannotWriteIsReported) {
  TMessageLogger log;
  TCToolList list(&log, 2);
  // A folder in the place of Tools.ini cannot be opened for writing, so the save fails whatever
  // rights the user has.
  std::filesystem::create_directories(TurretDir() + "Tools.ini");
  std::vector<std::string> reports;
  const auto previous =
      platform::SetErrorReportHandler([&](const std::string& text) { reports.push_back(text); });
  EXPECT_EQ(list.SaveToolParams(), 1);
  // The handler writes into the local vector and must not stay installed after the test.
  platform::SetErrorReportHandler(previous);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].starts_with("Error: ")) << reports[0];
}

// Only the tool table is moved aside when it cannot be read: a tool list the
// operator keeps beside a converted program is refused and left alone.
TEST_F(CToolListTest, AnUnreadableListIsMovedAsideOnlyWhenItIsTheToolTable) {
  const std::string table = TurretDir() + "Tools.ini";
  const std::string beside = AppDataDir() + "board_ToolList.txt";
  const std::string noSettings("\x01\x02 no settings \x03", 15);
  for (const std::string& file : {beside, table}) {
    SCOPED_TRACE(file);
    std::filesystem::create_directories(TurretDir());
    { std::ofstream(file, std::ios::binary) << noSettings; }
    TMessageLogger log;
    // In the second round the constructor already reads this file, before the handler below is
    // installed. That is why the number of reports is checked only for the file beside a program.
    TCToolList list(&log, 2);
    list.SetToolListPathAndFileName(file);
    std::vector<std::string> reports;
    const auto previous =
        platform::SetErrorReportHandler([&](const std::string& text) { reports.push_back(text); });
    list.LoadToolParams();
    platform::SetErrorReportHandler(previous);
    const bool isTable = file == table;
    if (!isTable) {
      EXPECT_EQ(reports.size(), 1u);  // the refusal; the move aside is told elsewhere
    }
    EXPECT_EQ(std::filesystem::exists(file), !isTable);
    EXPECT_EQ(std::filesystem::exists(file + ".unreadable"), isTable);
    // Only one of the two names exists after a round. Removing a missing file is no error, so both
    // are cleared without asking which.
    std::filesystem::remove(file);
    std::filesystem::remove(file + ".unreadable");
  }
}

TEST_F(CToolListTest, ResizingAddsBuiltToolsAndRemovesFromTheTop) {
  TMessageLogger log;
  TCToolList list(&log, 20);
  // The five new tools get their sequence files at once: 25 tools with four each make 100.
  list.SetToolCount(25);
  ASSERT_EQ(list.Count(), 25);
  EXPECT_EQ(list.Get(24)->ToolNumber(), 24);
  EXPECT_EQ(list.Get(24)->Diameter(), 48.0);  // construction default, not yet loaded
  EXPECT_EQ(TurretFiles().size(), 100u);

  // A negative count is ignored and leaves the table as it was.
  list.SetToolCount(-1);
  EXPECT_EQ(list.Count(), 25);
  // Tool 7 leaves the table when it shrinks to two tools, but this shared pointer keeps the
  // object.
  const std::shared_ptr<TCTool> held = list.Get(7);
  list.SetToolCount(2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(held->ToolNumber(), 7);  // still alive for whoever holds it
  list.SetToolCount(2);
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(CToolListTest, AnIndexOutsideTheTableGivesToolZero) {
  TMessageLogger log;
  TCToolList list(&log, 3);
  // Comparing the pointers shows that the very same tool comes back, not a copy. The two indexes
  // lie just below and just past the table.
  EXPECT_EQ(list.Get(-1), list.Get(0));
  EXPECT_EQ(list.Get(3), list.Get(0));
  EXPECT_EQ(list[2]->ToolNumber(), 2);
  // An empty table has no tool 0 to fall back on, so Get raises an exception instead.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_THAT([&] { list.Get(0); },
              ThrowsMessage<platform::EListError>(StrEq("Tool table is empty")));
}

TEST_F(CToolListTest, WithoutACountTheTableHasNinetyNineToolsAndNoFile) {
  TMessageLogger log;
  TCToolList list(&log);
  EXPECT_EQ(list.Count(), ttMaxTools);
  EXPECT_EQ(list.ToolListPathAndFileName(), "");
  // Numbers start at 0, so the last of 99 tools is 98. Even without a file it has a default name.
  EXPECT_EQ(list.Get(98)->Name(), "T98 not specified ");
}

TEST_F(CToolListTest, CopyingWhileTheTableIsResizedIsSafe) {
  TMessageLogger log;
  TCToolList list(&log, 20);
  std::atomic<bool> done{false};
  std::thread copier([&] {
    // The shared pointer returned by Get lives until the end of its statement, so a tool removed
    // by the other thread exists until its copy is done. While the table has two tools, an index
    // such as 19 lies outside it and gives tool 0.
    for (int round = 0; !done.load(); ++round) {
      TCncObjectList copies;
      list.Get(round % 20)->FillPathList(copies, round % 4, 1, 2);
      list.Get(19)->GetT0Position(tcHome);
    }
  });
  for (int i = 0; i < 6; ++i) {
    // The sizes run 2, 20, 2, 20, 2, 20, which leaves the 20 tools expected at the end.
    list.SetToolCount(i % 2 == 0 ? 2 : 20);
  }
  // Must come before the join, or the copier would never leave its loop.
  done = true;
  copier.join();
  EXPECT_EQ(list.Count(), 20);
}

}  // namespace
}  // namespace nelvo::core
