/*
 * Checks the steps around a converter dialog: keyboard jog goes off, the dialog runs, its output
 * is loaded if there is one, and jog comes back. ConverterRun supplies the callbacks and logs
 * their calls in order, so each test compares one list. A tool list lying beside the output is
 * loaded before the program when the dialog asks for it.
 */
#include "main/ConverterCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace nelvo::main {
namespace {

struct ConverterRun {
  bool ready = true;
  // Stands in for the disk: a file exists when its name is in this set.
  std::set<std::string> files;
  std::vector<std::string> calls;

  // The callbacks keep a pointer to this object, so it must outlive the commands and stay where it
  // is.
  ConverterCommands Make() {
    return ConverterCommands({[this] { return ready; }, [this] { calls.push_back("off"); },
                              [this] { calls.push_back("on"); },
                              [this](const std::string& f) { return files.count(f) != 0; },
                              [this](const std::string& f) { calls.push_back("tools " + f); },
                              [this](const std::string& f) {
                                calls.push_back("open " + f);
                                return 0;
                              }});
  }
};

// Some rows remove every other reason for not loading. The cancelled one has both files present
// and tools ticked, and the empty name counts as existing, so the cancel or the name itself must
// stop the load.
TEST(ConverterCommandsTest, TheOutputLoadsOnlyAfterOkAndWhenItExists) {
  const struct {
    const char* name;
    TConverterResult result;
    std::set<std::string> files;
    std::vector<std::string> calls;
  } rows[] = {
      {"ok", {true, "/w/a.cnc", false}, {"/w/a.cnc"}, {"off", "open /w/a.cnc", "on"}},
      {"cancel", {false, "/w/a.cnc", true}, {"/w/a.cnc", "/w/a_ToolList.txt"}, {"off", "on"}},
      {"no output", {true, "/w/a.cnc", false}, {}, {"off", "on"}},
      {"empty name", {true, "", false}, {""}, {"off", "on"}},
      {"tools first",
       {true, "/w/a.cnc", true},
       {"/w/a.cnc", "/w/a_ToolList.txt"},
       {"off", "tools /w/a_ToolList.txt", "open /w/a.cnc", "on"}},
      {"tools unchecked",
       {true, "/w/a.cnc", false},
       {"/w/a.cnc", "/w/a_ToolList.txt"},
       {"off", "open /w/a.cnc", "on"}},
      {"no tool file", {true, "/w/a.cnc", true}, {"/w/a.cnc"}, {"off", "open /w/a.cnc", "on"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ConverterRun run;
    run.files = row.files;
    ConverterCommands commands = run.Make();
    int shown = 0;
    commands.Register("GClick", [&] {
      ++shown;
      return row.result;
    });
    commands.Run("GClick");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(run.calls, row.calls);
  }
}

TEST(ConverterCommandsTest, NothingRunsWhileAFileMayNotBeOpenedOrWithoutADialog) {
  ConverterRun run;
  run.ready = false;
  ConverterCommands commands = run.Make();
  int shown = 0;
  commands.Register("mnuTransformClick", [&] {
    ++shown;
    return TConverterResult{};
  });
  commands.Run("mnuTransformClick");
  commands.Run("ImportISELfileClick");
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(run.calls.empty());
  EXPECT_TRUE(commands.Has("mnuTransformClick"));
  EXPECT_FALSE(commands.Has("ImportISELfileClick"));
}

TEST(ConverterCommandsTest, KeyboardJogComesBackWhenTheDialogThrows) {
  ConverterRun run;
  ConverterCommands commands = run.Make();
  // The return type is spelled out because a body that only throws would be deduced as void.
  commands.Register("x", []() -> TConverterResult { throw std::runtime_error("dialog"); });
  EXPECT_THROW(commands.Run("x"), std::runtime_error);
  // Jog is switched on again while the exception leaves Run, so the caller gets both the error and
  // a working keyboard.
  EXPECT_EQ(run.calls, (std::vector<std::string>{"off", "on"}));
}

TEST(ConverterCommandsTest, TheToolListSitsBesideTheOutput) {
  EXPECT_EQ(ConverterCommands::ToolListFileOf("/w/drill.cnc"), "/w/drill_ToolList.txt");
  // The dot belongs to the folder, so the file name has no extension to cut and the suffix is
  // simply added.
  EXPECT_EQ(ConverterCommands::ToolListFileOf("/w/a.b/drill"), "/w/a.b/drill_ToolList.txt");
}

}  // namespace
}  // namespace nelvo::main
