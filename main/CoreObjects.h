#pragma once

#include <memory>
#include <string>

#include "machine/controller/CursorThread.h"
#include "machine/controller/KeyStateTable.h"
#include "main/CommandStates.h"
#include "main/ControllerChoice.h"
#include "main/ControllerHolder.h"
#include "main/ControllerWiring.h"
#include "main/ConnectionModes.h"
#include "main/DebuggingSwitch.h"
#include "main/ErrorHandler.h"
#include "main/MainActions.h"
#include "main/MainContext.h"
#include "main/MainSettings.h"
#include "main/ModesPort.h"
#include "main/PanelPort.h"
#include "main/PreviewScene.h"
#include "main/ProgramFeeder.h"
#include "main/ProgramLoader.h"
#include "main/SetupCommands.h"
#include "main/StatusProcessor.h"
#include "platform/EventLoop.h"
#include "platform/Thread.h"
#include "platform/Timer.h"

namespace nelvo::interp {
class TCncProcessor;
class TLAHBuffer;
}  // namespace nelvo::interp
namespace nelvo::modeller {
class TUndo;
class TModellerProjectManager;
}  // namespace nelvo::modeller
namespace nelvo::machine {
class TCncParams;
class TCOutputGenerator;
class THandWheelDriver;
namespace protocol {
class TCmdGenerator;
}
}  // namespace nelvo::machine

namespace nelvo::main {

// The owner of every long-lived object of the main window, in the order the
// start-up makes them. The shut-down frees them explicitly in its own
// order; what is left goes in reverse declaration order.
struct CoreObjects {
  CoreObjects(platform::EventLoop& loop, MainContext& context, platform::TMemoSink& memo,
              PanelPort& panel, LoadPort& loadPort, const view::TProjection3D& projection);
  ~CoreObjects();
  CoreObjects(const CoreObjects&) = delete;
  CoreObjects& operator=(const CoreObjects&) = delete;

  platform::EventLoop& loop;
  MainContext& context;
  platform::TMemoSink& memo;  // meInfo
  PanelPort& panel;
  LoadPort& loadPort;
  const view::TProjection3D& projection;

  CommandStates commands;
  TMainActions actions;
  TDebuggingSwitch debugging;
  MainSettings settings;
  machine::TKeyStateTable keys;
  // The real drivers unless a test gives its own.
  TControllerFactory factory;

  std::unique_ptr<machine::TCncParams> CNCparams;            // step 2
  std::unique_ptr<modeller::TUndo> mUndo;                    // step 6
  std::unique_ptr<PreviewScene> scene;                       // steps 7-8, 17-23
  std::unique_ptr<interp::TCncProcessor> Proc;               // step 12
  platform::ThreadPtr<machine::TCursorThread> Pieps;         // step 13
  std::unique_ptr<machine::protocol::TCmdGenerator> CmdGen;  // step 14
  std::unique_ptr<machine::TCOutputGenerator> OG;            // step 14
  std::unique_ptr<interp::TLAHBuffer> mLAHBuffer;            // step 27
  ControllerHolder mAC;                                      // step 28
  // Step 6 too: over the view and mUndo.
  std::unique_ptr<modeller::TModellerProjectManager> mModellerProjectManager;
  std::unique_ptr<ControllerWiring> wiring;
  std::unique_ptr<ControllerChoice> choice;
  std::unique_ptr<machine::THandWheelDriver> HWD;  // step 31, when installed
  std::unique_ptr<ProgramLoader> loader;
  std::unique_ptr<ErrorHandler> errorHandler;
  // The window's screen side of its modes; set before the start-up runs.
  ModesPort defaultModesScreen;
  ModesPort* modesScreen = &defaultModesScreen;
  std::unique_ptr<ConnectionModes> modes;
  std::unique_ptr<StatusProcessor> status;
  std::unique_ptr<ProgramFeeder> feeder;
  // The window's setup dialogs and status view; set before the start-up runs.
  SetupPort defaultSetupScreen;
  SetupPort* setupScreen = &defaultSetupScreen;
  StatusViewPort defaultStatusView;
  StatusViewPort* statusView = &defaultStatusView;
  std::unique_ptr<SetupCommands> setup;

  // The window's four timers, idle until their handlers land.
  platform::Timer TMRAuto{loop, 50, false};
  platform::Timer TMRCor{loop, 500, false};
  platform::Timer TMRCursor{loop, 500, false};
  platform::Timer TMRFeedSpeed{loop, 1000, false};

  // The file-version text behind "NELVO Zivo ".
  std::string cApplicationNameAndVersion;
};

}  // namespace nelvo::main
