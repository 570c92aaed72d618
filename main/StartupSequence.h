#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/MainSettings.h"
#include "main/ShutdownSequence.h"

namespace nelvo::view {
class TView3DCore;
}

namespace nelvo::main {

struct CoreObjects;

// The screen side's part in start-up and shut-down: the view's and the
// panel's sections of the settings file, the view's lists, and the
// messages. Every slot may stay empty.
struct StartupHooks {
  std::function<void(const platform::IniFile&)> ReadView, ReadPanel;
  std::function<void(platform::IniFile&)> WriteView, WritePanel;
  // The scene's display lists go to the view (path, contour, simulator, centre).
  std::function<void()> RegisterLists;
  // The error handler's dialog and the application's exception display.
  std::function<void(const std::string&)> ShowError, ShowException;
  // A plain message box: settings failures, shut-down failures.
  std::function<void(const std::string&)> ShowMessage;
  // The listing's objects are deleted before the poller ends.
  std::function<void()> ClearListing;
  // The tip list's show-on-start-up flag, written at exit.
  std::function<bool()> TipsOnStartup;
  // The preview the modeller's project manager draws in; none headless.
  view::TView3DCore* View = nullptr;
};

// FormCreate without the widgets: the core objects made, read and wired in
// their order (parameters, scene, first settings read, interpreter, key
// poller, packet builder and output generator, markers, planner,
// controller, second read, hand wheel, wiring, disconnected state).
class StartupSequence {
public:
  StartupSequence(CoreObjects& core, StartupHooks hooks);

  void Run();
  // The sections of the settings file and who reads and writes them.
  TSettingsOwners Owners() const;
  // FormDestroy's steps, each under its own guard; what failed before them
  // (another window's save) is shown with their failures.
  int Shutdown(const std::vector<std::string>& earlierFailures = {});

private:
  void takeLiveSettings();

  CoreObjects& core_;
  StartupHooks hooks_;
};

}  // namespace nelvo::main
