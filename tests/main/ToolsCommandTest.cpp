/*
 * Runs RunToolsConfiguration with a lambda standing in for the tool editor: it changes the list
 * and returns true to keep the edit or false to cancel it. The tests then compare the list in
 * memory with its state before the edit, and the first one also loads a second list from Tools.ini
 * to see what was written.
 */
#include "main/ToolsCommand.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "platform/IniFile.h"
#include "tests/core/FreshTurret.h"

namespace nelvo::main {
namespace {

class ToolsCommandTest : public test::FreshTurret {};

TEST_F(ToolsCommandTest, ACancelledEditorLeavesEveryToolAsItWasAndTheTableIsStillSaved) {
  core::TMessageLogger log;
  core::TCToolList tools(&log, 3);
  const std::string file = core::TurretDir() + "Tools.ini";
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    tools.Get(0)->SetName("Mill");
    tools.Get(2)->SetDiameter(3.0);
    // Removed on each pass, so a file found afterwards was written by this run, the cancelled one
    // included.
    std::filesystem::remove(file);
    int shown = 0;
    RunToolsConfiguration(
        tools,
        [&] {
          tools.Get(0)->SetName("Drill");
          tools.Get(2)->SetDiameter(6.0);
          tools.Get(2)->SetFeed(900);
          return keep;
        },
        [&] { ++shown; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(tools.Get(0)->Name(), keep ? "Drill" : "Mill");
    EXPECT_DOUBLE_EQ(tools.Get(2)->Diameter(), keep ? 6.0 : 3.0);
    ASSERT_TRUE(std::filesystem::exists(file));
    core::TCToolList reloaded(&log, 3);
    reloaded.LoadToolParams();
    EXPECT_EQ(reloaded.Get(0)->Name(), keep ? "Drill" : "Mill");
  }
}

TEST_F(ToolsCommandTest, AnEditorThatDropsToolsRestoresOnlyThoseLeft) {
  core::TMessageLogger log;
  core::TCToolList tools(&log, 4);
  tools.Get(1)->SetName("Kept");
  RunToolsConfiguration(
      tools,
      [&] {
        tools.Get(1)->SetName("Changed");
        // The list shrinks from 4 to 2 inside a cancelled edit, so the restore must stop at the
        // tools still there.
        tools.SetToolCount(2);
        return false;
      },
      {});
  ASSERT_EQ(tools.Count(), 2);
  EXPECT_EQ(tools.Get(1)->Name(), "Kept");
}

}  // namespace
}  // namespace nelvo::main
