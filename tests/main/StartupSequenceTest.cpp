/*
 * Checks what start and exit of the program do to the core objects and to the settings on disk.
 * The fixture builds CoreObjects over a hand-driven clock; StartupSequence::Run then fills them,
 * and Shutdown saves and frees them. The hooks append to shared lists, so the order of the exit
 * steps can be compared, while the INI files are read back through fresh IniFile objects. Run
 * comes before Shutdown on the same core, since the exit works on what the start made. ExitGuard
 * is tested apart, with lambdas in place of a controller.
 */
#include "main/StartupSequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "core/CTool.h"
#include "core/ToolChangeTemplates.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/arm7/LPCController.h"
#include "machine/settings/CncParams.h"
#include "main/CoreObjects.h"
#include "modeller/ModellerProjectManager.h"
#include "modeller/Undo.h"
#include "platform/IniFile.h"
#include "tests/main/FakeController.h"
#include "tests/main/MainFakes.h"
#include "view/Projection3D.h"

namespace nelvo::main {
namespace {

namespace fs = std::filesystem;
using fakes::Lines;

class StartupSequenceTest : public testing::Test {
protected:
  StartupSequenceTest() {
    // An earlier test may have left a file or a directory here, and remove_all takes both. Each
    // test thus begins without stored settings unless it writes them itself.
    fs::remove_all(settingsPath());
    fs::remove(core::AppDataDir() + "LAHProcessor.ini");
    core.factory.MakeLpc = [this] {
      return std::make_unique<machine::TLPCController>(loop, core.keys, clock, false);
    };
    hooks.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
    hooks.ClearListing = [this] { order.push_back("listing"); };
    hooks.WriteView = [this](platform::IniFile&) { order.push_back("view"); };
  }
  static std::string settingsPath() { return core::AppDataDir() + "NelvoDesk.INI"; }

  // core is handed the loop, context, memo and ports, so these are declared ahead of it and
  // destroyed after it.
  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  MainContext context{clock, {}, {}, [](uint32_t) {}};
  Lines memo;
  PanelPort panel;
  LoadPort loadPort;
  view::TProjection3D projection;
  CoreObjects core{loop, context, memo, panel, loadPort, projection};
  StartupHooks hooks;
  std::vector<std::string> messages;
  std::vector<std::string> order;
};

TEST_F(StartupSequenceTest, AFreshInstallationStartsWithTheSerialPortAndWritesTheDefaults) {
  StartupSequence startup(core, hooks);
  startup.Run();
  EXPECT_NE(dynamic_cast<machine::TLPCController*>(core.mAC.Get()), nullptr);
  EXPECT_EQ(core.choice->CommunicationPort(), "RS232");
  EXPECT_EQ(core.TMRAuto.Interval(), 50u);
  EXPECT_EQ(memo.lines.front(), "Debugging disabled");
  EXPECT_EQ(core.Proc->WPG(), &core.mAC->ControllerInfo().WPG());
  EXPECT_DOUBLE_EQ(core.Proc->AutoToolMeasureProc().V0Z(), 30.0);
  EXPECT_EQ(core.cApplicationNameAndVersion.rfind("NELVO Zivo ", 0), 0u);
  EXPECT_EQ(core.scene->Layers().Count(), 27);
  EXPECT_TRUE(fs::is_directory(core::AppDataDir() + "Examples"));
  EXPECT_FALSE(core.commands.Get("mnuTestAll").Visible);
  EXPECT_FALSE(core.commands.Get("mnuEnableDebugging").Visible);
  EXPECT_TRUE(core.commands.Get("mnuOpenFileAndRunAtPosition").Visible);
  EXPECT_TRUE(core.commands.Get("mnuViewGrid").Checked);
  EXPECT_TRUE(core.commands.Get("mnuUseSerialPort").Checked);

  EXPECT_EQ(startup.Shutdown(), 0);
  EXPECT_TRUE(messages.empty());
  // The fixture's hooks alone fill this list: the view is written before the listing is cleared,
  // each once over start and exit.
  EXPECT_EQ(order, (std::vector<std::string>{"view", "listing"}));
  platform::IniFile ini(settingsPath());
  EXPECT_EQ(ini.ReadString("AutoToolMeasurement", "V0z", ""), "30.000000");
  EXPECT_EQ(ini.ReadString("Communication", "CommunicationPort", ""), "RS232");
  EXPECT_FALSE(ini.ValueExists("MenuSettings", "mnuTestAll"));
  EXPECT_EQ(core.Pieps, nullptr);
  EXPECT_EQ(core.CNCparams, nullptr);
}

TEST_F(StartupSequenceTest, TheModellerHistoryAndProjectManagerLiveFromStartToExit) {
  StartupSequence startup(core, hooks);
  startup.Run();
  ASSERT_NE(core.mUndo, nullptr);
  ASSERT_NE(core.mModellerProjectManager, nullptr);
  EXPECT_EQ(core.mUndo->ModellerProjectManager(), core.mModellerProjectManager.get());
  EXPECT_EQ(core.mModellerProjectManager->Undo(), core.mUndo.get());
  // The project manager's projects get their CAM model.
  const modeller::TModellerProject* project = core.mModellerProjectManager->NewProject();
  ASSERT_NE(project, nullptr);
  EXPECT_NE(project->CamModel(), nullptr);
  EXPECT_EQ(startup.Shutdown(), 0);
  EXPECT_EQ(core.mUndo, nullptr);
  EXPECT_EQ(core.mModellerProjectManager, nullptr);
}

TEST_F(StartupSequenceTest, AFailingSettingsWriteIsShownAndThePlannerStillWritesItsOwn) {
  StartupSequence startup(core, hooks);
  startup.Run();
  // A directory at the settings path makes the file impossible to write. It is created after Run,
  // so that the exit alone meets the failure: Shutdown returns 1 and shows one message, but still
  // saves the planner, clears the listing and frees Pieps.
  fs::create_directory(settingsPath());
  EXPECT_EQ(startup.Shutdown(), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(fs::exists(core::AppDataDir() + "LAHProcessor.ini"));
  EXPECT_EQ(order.back(), "listing");
  EXPECT_EQ(core.Pieps, nullptr);
  fs::remove_all(settingsPath());
}

TEST_F(StartupSequenceTest, AStoredChoiceAndTimerAreTakenAndWrittenBack) {
  platform::IniFile ini(settingsPath());
  ini.WriteString("Communication", "CommunicationPort", "simulator");
  ini.WriteString("Timer", "TMRAuto", "20");
  ini.WriteString("MenuSettings", "mnuEnableDebugging", "1");
  // The values must be in the file before Run looks for them. The interval of 20 replaces the
  // default of 50 and survives the round trip; the stored port "simulator" does not, as the exit
  // writes "RS232".
  ini.UpdateFile();
  StartupSequence startup(core, hooks);
  startup.Run();
  EXPECT_EQ(core.TMRAuto.Interval(), 20u);
  EXPECT_TRUE(core.debugging.Checked());
  EXPECT_EQ(core.debugging.Caption(), "Disable debugging");
  EXPECT_EQ(memo.lines.front(), "Debugging enabled");
  EXPECT_EQ(startup.Shutdown(), 0);
  platform::IniFile written(settingsPath());
  EXPECT_EQ(written.ReadString("Communication", "CommunicationPort", ""), "RS232");
  EXPECT_EQ(written.ReadString("Timer", "TMRAuto", ""), "20");
}

TEST_F(StartupSequenceTest, ExitSavesToolsSettingsPlannerInOrderAndFreesTheParametersFirst) {
  StartupSequence startup(core, hooks);
  startup.Run();
  const std::string tools = core::TurretDir() + "Tools.ini";
  const std::string planner = core::AppDataDir() + "LAHProcessor.ini";
  // Run may have left these files, so both are deleted here; if they exist later, Shutdown wrote
  // them.
  fs::remove(tools);
  fs::remove(planner);
  // Both flags begin with the value that fails the test, so a hook that is not called cannot pass
  // unnoticed.
  bool toolsBefore = false;
  bool plannerBefore = true;
  hooks.WriteView = [&](platform::IniFile&) {
    toolsBefore = fs::exists(tools);
    plannerBefore = fs::exists(planner);
  };
  // Built after WriteView was replaced, so the exit uses the new hook whether the sequence copies
  // the hooks or refers to them. It is not started itself: what it needs is in core, which the
  // first sequence filled.
  StartupSequence exiting(core, hooks);
  // The controller's events reach the parameters: they must be unhooked
  // before the parameters go, and the parameters gone before the controller.
  bool paramsGoneFirst = false;
  core.mAC.Listen([&](machine::TNelvoController* controller) {
    // A null controller tells the listener that the holder was emptied; at that moment CNCparams
    // must already be null.
    if (controller == nullptr) {
      paramsGoneFirst = core.CNCparams == nullptr;
    }
  });
  EXPECT_EQ(exiting.Shutdown(), 0);
  EXPECT_TRUE(toolsBefore);
  EXPECT_FALSE(plannerBefore);
  EXPECT_TRUE(fs::exists(planner));
  EXPECT_TRUE(paramsGoneFirst);
  EXPECT_EQ(core.mAC.Get(), nullptr);
}

TEST(ExitGuardTest, ExitAndCloseAreRefusedWhileConnected) {
  bool connected = true;
  std::vector<std::string> shown;
  // The guard asks the connection lambda at each call, so clearing the flag below changes the
  // answer without a new guard. A refusal returns false and shows one message, worded differently
  // for menu and window; a permitted exit shows nothing, hence still two entries at the end.
  ExitGuard guard([&] { return connected; },
                  [&](const std::string& caption, const std::string& text) {
                    shown.push_back(caption + "|" + text);
                  });
  EXPECT_FALSE(guard.mnuExitClick());
  EXPECT_FALSE(guard.FormCloseQuery());
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Information|Please stop current running program \rand disconnect NELVO "
                       "CNC controller ",
                       "Information|Please stop current running program and then\rdisconnect "
                       "NELVO CNC controller before closing NELVODesk"}));
  connected = false;
  EXPECT_TRUE(guard.mnuExitClick());
  EXPECT_TRUE(guard.FormCloseQuery());
  EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace nelvo::main
