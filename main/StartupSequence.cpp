/*
 * Builds the program's core objects in dependency order, links them by pointers, references and
 * callbacks, and takes them down again at exit. Run makes the parameters and the scene, reads the
 * settings, makes the interpreter and the loader, chooses the controller and then reads the
 * settings a second time with that controller in place. Modes and feeder follow, because they work
 * on the objects made before them. Both reads and the write at exit go through the callbacks of
 * Owners. Shutdown collects named steps in which the saving comes before the objects go.
 */
#include "main/StartupSequence.h"

#include <filesystem>
#include <system_error>

#include "core/AppDataDir.h"
#include "core/CTool.h"
#include "core/CToolList.h"
#include "core/ToolChangeTemplates.h"
#include "core/VersionInfo.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/arm7/LPCController.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/pendant/HandWheelDriver.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/settings/CncParams.h"
#include "machine/vesko/VeskoController.h"
#include "main/CoreObjects.h"
#include "modeller/CamModel.h"
#include "modeller/ModellerProjectManager.h"
#include "modeller/Undo.h"
#include "main/SetupWiring.h"
#include "platform/ErrorReport.h"
#include "platform/ReplaceFile.h"

namespace nelvo::main {

namespace {

constexpr uint8_t kStartupCommand = 111;
constexpr int32_t kLookAheadLength = 50;

// The menu's visibility and check states of the first read.
void applyMenuStates(CoreObjects& c) {
  const TMainSettingsValues& v = c.settings.Values();
  c.commands.SetChecked("mnuAnimate", c.CNCparams->Animation());
  const std::pair<const char*, bool> visible[] = {
      {"mnuFirmwareUpdate", v.mnuFirmwareUpdate},
      {"mnuCheckForUpdates", v.mnuCheckForUpdates},
      {"mnuWriteExtIO", v.mnuWriteExtIO},
      {"mnuReadExtIO", v.mnuReadExtIO},
      {"mnuDetectHardware", v.mnuDetectHardware},
      {"mnuTestAll", v.mnuTestAll},
      {"mnuTest", v.mnuTest},
      {"mnuOpenFileAndRunAtPosition", v.mnuOpenFileAndRunAtPosition},
      {"mnuEnableDebugging", v.mnuEnableDebuggingVisible},
      {"mnuLookAhead", v.mnuEnableLookAheadVisible}};
  for (const auto& [item, shown] : visible) {
    c.commands.SetVisible(item, shown);
  }
  // mnuLookAhead stands in both tables: mnuEnableLookAheadVisible decides whether it shows, the
  // value of its own name whether it is ticked.
  const std::pair<const char*, bool> checked[] = {
      {"mnuViewRuler", v.mnuViewRuler},     {"mnuViewAxis", v.mnuViewAxis},
      {"mnuViewGrid", v.mnuViewGrid},       {"mnuContour", v.mnuContour},
      {"mnuMillingPath", v.mnuMillingPath}, {"mnuLookAhead", v.mnuLookAhead}};
  for (const auto& [item, on] : checked) {
    c.commands.SetChecked(item, on);
  }
}

}  // namespace

// What the run changed lives in its objects, not in the values read at
// start: the file gets the live ones.
void StartupSequence::takeLiveSettings() {
  CoreObjects& c = core_;
  TMainSettingsValues& v = c.settings.Values();
  v.TMRAutoMs = static_cast<int32_t>(c.TMRAuto.Interval());
  v.mnuEnableDebugging = c.debugging.Checked();
  v.ProgramFilePfad = c.loader->ProgramPath();
  v.CommunicationPort = c.choice->CommunicationPort();
  const std::pair<const char*, bool*> checks[] = {
      {"mnuViewRuler", &v.mnuViewRuler}, {"mnuViewAxis", &v.mnuViewAxis},
      {"mnuViewGrid", &v.mnuViewGrid},   {"mnuContour", &v.mnuContour},
      {"mnuMillingPath", &v.mnuMillingPath}};
  for (const auto& [item, value] : checks) {
    *value = c.commands.Get(item).Checked;
  }
  if (hooks_.TipsOnStartup) {
    v.mnuShowTips = hooks_.TipsOnStartup();
  }
  // Needs the interpreter, so this has to run before Shutdown's objects step drops it; without one
  // the stored height stays.
  if (c.Proc) {
    v.V0z = c.Proc->AutoToolMeasureProc().V0Z();
  }
}

StartupSequence::StartupSequence(CoreObjects& core, StartupHooks hooks)
    : core_(core), hooks_(std::move(hooks)) {}

// The lambdas hold the core by reference and look up its members at each call, so the same
// callbacks fit both reads and the write at exit. The parameters must exist by the first call, as
// they are used without a test. View and panel slots are copied from the hooks, empty ones
// included.
TSettingsOwners StartupSequence::Owners() const {
  CoreObjects& c = core_;
  TSettingsOwners owners;
  owners.ReadCncParams = [&c](const platform::IniFile& ini) { c.CNCparams->ReadIni(ini); };
  owners.WriteCncParams = [&c](platform::IniFile& ini) { c.CNCparams->WriteIni(ini); };
  owners.ReadView = hooks_.ReadView;
  owners.WriteView = hooks_.WriteView;
  owners.ReadPanel = hooks_.ReadPanel;
  owners.WritePanel = hooks_.WritePanel;
  // An empty holder is skipped: the first read comes before a controller is chosen, and a run may
  // have none at all.
  owners.ReadController = [&c](const platform::IniFile& ini) {
    if (c.mAC) {
      c.mAC->ReadIni(ini);
    }
  };
  owners.WriteController = [&c](platform::IniFile& ini) {
    if (c.mAC) {
      c.mAC->WriteIni(ini);
    }
  };
  return owners;
}

void StartupSequence::Run() {
  CoreObjects& c = core_;
  // No window stands yet to show a report in a box of its own: what the
  // settings readers find goes to the memo, where the operator sees it.
  const platform::ScopedErrorReportHandler toMemo(
      [&c](const std::string& text) { c.memo.addLine(text); });
  // A run killed while it wrote its settings left its temporary files;
  // the files themselves are whole, the temporaries are of no use.
  for (const std::string& folder : {core::AppDataDir(), core::TurretDir()}) {
    platform::RemoveLeftoverTemporaryFiles(folder);
  }
  c.errorHandler = std::make_unique<ErrorHandler>(
      ErrorHandler::Links{c.actions, c.memo, hooks_.ShowError, hooks_.ShowException, {}});
  c.actions.StopLoad = [&c] {
    if (c.loader) {
      c.loader->stopLoad();
    }
  };
  // Needs a controller for the workpiece group and a scene to draw it; until both stand a call
  // does nothing.
  c.actions.UpdateWorkPieces = [&c] {
    if (c.mAC && c.scene) {
      c.scene->UpdateWorkPieces(c.mAC->ControllerInfo().WPG());
    }
  };
  c.CNCparams = std::make_unique<machine::TCncParams>();
  c.wiring = std::make_unique<ControllerWiring>(
      ControllerWiring::Links{c.loop, c.memo, c.panel, c.commands, c.actions, *c.CNCparams});
  c.mUndo = std::make_unique<modeller::TUndo>();
  c.mModellerProjectManager = std::make_unique<modeller::TModellerProjectManager>(
      hooks_.View, c.mUndo.get(), modeller::TCAMModel::Factory());
  c.scene = std::make_unique<PreviewScene>(c.projection);
  if (hooks_.RegisterLists) {
    hooks_.RegisterLists();
  }

  // First read: before the interpreter and the controller exist.
  const TSettingsOwners owners = Owners();
  c.settings.ReadFirst(owners);
  const TMainSettingsValues& values = c.settings.Values();
  c.TMRAuto.SetInterval(static_cast<uint32_t>(values.TMRAutoMs));
  applyMenuStates(c);
  c.debugging.ApplyStored(values.mnuEnableDebugging, c.memo);

  // The tool count is taken here, so the parameters have to be read before the interpreter is
  // built.
  c.Proc = std::make_unique<interp::TCncProcessor>("", c.CNCparams->ToolCount());
  c.Proc->SetC0Aux(&c.CNCparams->C0Aux());
  if (c.context.workerSleep) {
    c.Proc->SetSleep(c.context.workerSleep);
  }
  // From here the parameters point back to the interpreter and its tool list. Whatever needs that
  // list, such as the tool table's save at exit, must come before the interpreter goes.
  c.CNCparams->SetToolList(&c.Proc->ToolList());
  c.CNCparams->Proc = c.Proc.get();

  // The thread works on the same parameters as the rest, so it starts only after their first read
  // and their links are done.
  c.Pieps = platform::NewThread<machine::TCursorThread>(*c.CNCparams, c.keys);
  c.Pieps->Start();

  c.CmdGen = std::make_unique<machine::protocol::TCmdGenerator>(kStartupCommand);
  c.OG = std::make_unique<machine::TCOutputGenerator>(nullptr, *c.CNCparams, *c.Proc, *c.CmdGen);
  c.OG->mSetOE(true);
  c.OG->SetmeInfo(&c.memo);
  c.OG->SetToolSim(&c.scene->ToolSim());

  c.scene->PlaceToolMarkers(c.Proc->ToolList());
  // Placed with the height the interpreter holds now; SetV0z moves it once the second read has
  // delivered the stored one.
  c.scene->PlaceV0(c.Proc->AutoToolMeasureProc());

  c.mLAHBuffer = std::make_unique<interp::TLAHBuffer>(kLookAheadLength, &c.loop);
  c.wiring->SetProcessor(c.Proc.get());
  c.wiring->SetPlanner(c.mLAHBuffer.get());
  // The program name is handed over as a function because it is only put together at the end of
  // Run: a call returns the text of that moment, where a copy would stay at the earlier one.
  c.loader = std::make_unique<ProgramLoader>(ProgramLoader::Links{
      c.context, *c.Proc, *c.mLAHBuffer, *c.CNCparams, c.OG.get(), c.mAC, c.memo, c.panel,
      c.loadPort, c.actions, [&c] { return c.cApplicationNameAndVersion; }});
  c.loader->SetProgramPath(values.ProgramFilePfad);
  c.loader->SetUpdateWorkPieces(c.actions.UpdateWorkPieces);
  // The port is asked for through a function, so a choice made later uses the setting of that
  // time. The last slot gives a chosen controller its section of the settings file.
  c.choice = std::make_unique<ControllerChoice>(
      ControllerChoice::Links{c.mAC, *c.wiring, c.commands, c.actions, c.memo, c.factory,
                              [&c] { return c.CNCparams->ComSettings().ComPort; },
                              [&c](machine::TNelvoController& controller) {
                                // The file is read as the second read does: a failure is shown
                                // there.
                                try {
                                  controller.ReadIni(platform::OpenIniFile(c.settings.FileName()));
                                } catch (const std::exception& e) {
                                  c.memo.addLine(e.what());
                                }
                              }});

  // Has to come before the second read: ReadController skips an empty holder, so that read would
  // pass the controller's section by.
  c.choice->ChooseAtStartup(values.CommunicationPort);

  c.settings.ReadSecond(owners);
  // Interpreter and scene get the same height, and takeLiveSettings reads it back from the
  // interpreter at exit.
  c.Proc->AutoToolMeasureProc().SetV0Z(c.settings.Values().V0z);
  c.scene->SetV0z(c.settings.Values().V0z);
  if (c.mAC) {
    c.scene->PlaceR0(c.mAC->ControllerInfo().R0());
    c.panel.SetActiveWorkpiece(c.mAC->ControllerInfo().WPG().ActiveWPNo());
  }

  // The hand wheel's commands exist exactly when one is installed.
  for (const char* item :
       {"mnuTestHandwheel", "mnuConnectToHandwheel", "mnuAboutHandwheel", "tbHandwheel"}) {
    c.commands.SetVisible(item, c.CNCparams->HandWheelInstalled());
  }
  if (c.CNCparams->HandWheelInstalled()) {
    // Modes and feeder ask for the wheel through a function returning c.HWD.get(), so they see
    // null when none is installed and after Shutdown has released it.
    c.HWD = std::make_unique<machine::THandWheelDriver>(c.loop, c.context.clock);
    c.HWD->ReadIniFile();
  }
  c.CNCparams->SetLahbuffer(c.mLAHBuffer.get());
  c.modes = std::make_unique<ConnectionModes>(ConnectionModes::Links{
      c.mAC, *c.CNCparams, *c.Proc, c.context, c.memo, c.panel, *c.modesScreen, c.commands,
      c.actions, {c.TMRAuto, c.TMRCor, c.TMRCursor, c.TMRFeedSpeed}, [&c] { return c.HWD.get(); }});
  c.modes->Bind();
  // The loader holds an address inside the modes object; Shutdown sets it back to null before the
  // modes go.
  c.loader->SetConfirmedPosition(&c.modes->Position());
  c.feeder = std::make_unique<ProgramFeeder>(ProgramFeeder::Links{
      c.mAC, *c.CNCparams, *c.Proc, *c.OG, c.context, c.panel, *c.modesScreen, *c.modes, c.TMRAuto,
      [&c] { return c.loader && c.loader->isLoading(); }, nullptr, [&c] { return c.HWD.get(); },
      &c.memo});
  c.feeder->Bind(c.actions);
  MakeStatusAndSetup(c);

  if (c.mAC) {
    c.wiring->SetupNewController(*c.mAC.Get());
  }
  Invoke(c.actions.UpdateStatusBar);
  Invoke(c.actions.SetDisconnected);

  std::error_code ignored;
  // With the error code form a failure throws nothing and just leaves the folder missing; a folder
  // that exists already is no error. The name is appended as plain text, so AppDataDir has to end
  // with a separator.
  std::filesystem::create_directories(core::AppDataDir() + "Examples", ignored);

  const std::string version = core::TVersionInfo::RunningProgram().DoGetString("FileVersion");
  c.cApplicationNameAndVersion = "NELVO Zivo " + version;
  if (c.mAC) {
    c.mAC->ControllerInfo().WPG().mSetActiveWPNo(0);
    c.Proc->SetRadiusError(c.mAC->ControllerInfo().RadiusError());
  }
}

int StartupSequence::Shutdown(const std::vector<std::string>& earlierFailures) {
  CoreObjects& c = core_;
  const TSettingsOwners owners = Owners();
  ShutdownSequence steps(hooks_.ShowMessage);
  for (const std::string& failure : earlierFailures) {
    steps.AddFailure(failure);
  }
  steps.Add("hand wheel", [&c] {
    if (c.HWD) {
      c.HWD->DisConnect();
      c.HWD->WriteIniFile();
      c.HWD.reset();
    }
  });
  // The list belongs to the interpreter and the parameters only point to it, so it is saved while
  // the interpreter lives.
  steps.Add("tool table", [&c] {
    if (c.CNCparams && c.CNCparams->ToolList() != nullptr) {
      c.CNCparams->ToolList()->SaveToolParams();
    }
  });
  // Stopped before the values are collected and the objects dropped, so that no tick runs into a
  // desk half taken down.
  steps.Add("timers", [&c] {
    for (platform::Timer* timer : {&c.TMRCursor, &c.TMRAuto, &c.TMRCor, &c.TMRFeedSpeed}) {
      timer->SetEnabled(false);
    }
  });
  // The live values have to be in place before the write; should collecting them throw, this step
  // writes nothing.
  steps.Add("settings", [this, &c, owners] {
    takeLiveSettings();
    c.settings.Write(owners);
  });
  steps.Add("planner settings", [&c] {
    if (c.mLAHBuffer) {
      c.mLAHBuffer->WriteConfiguration();
    }
  });
  steps.Add("listing", hooks_.ClearListing);
  // The poller reads the parameters: it ends before they go.
  steps.Add("key poller", [&c] { c.Pieps.reset(); });
  // A running load is stopped first, as its worker uses the interpreter. The feeder goes before
  // the modes it was handed.
  steps.Add("objects", [&c] {
    c.loader->stopLoad();
    c.loader->SetConfirmedPosition(nullptr);
    c.setup.reset();
    c.status.reset();
    c.feeder.reset();
    c.modes.reset();
    c.CmdGen.reset();
    c.Proc.reset();
    c.OG.reset();
    // The parameters go before the controller; its events reach them
    // through the window's handlers, so those are unhooked first.
    c.mAC.ClearHandlers();
    c.CNCparams.reset();
    c.mAC.Reset();
    // The history goes before the project manager it restores into.
    c.mUndo.reset();
    c.mLAHBuffer.reset();
    c.mModellerProjectManager.reset();
  });
  return steps.Run();
}

}  // namespace nelvo::main
