#pragma once

#include <functional>
#include <string>

#include "main/PendantScreen.h"

class QWidget;

namespace nelvo::panels {
class TMachineControlDisplay;
}
namespace nelvo::machine {
class THandWheelDriver;
}
namespace nelvo::platform {
class Clock;
class TimerScheduler;
}  // namespace nelvo::platform

namespace nelvo::main {

class WindowSet;

class MainMenus;
class ProgramLoader;

// The work-piece zero picker as the pendant's keys steer it; the picker's
// window fills it. An empty link is a picker that never shows.
struct TPickerLink {
  std::function<bool()> visible;
  std::function<void()> previous, next, cancel, ok, show;
};

// The pendant's side of the main window over Qt: the panel's buttons, the
// open dialogs, keys typed into the focus widget, the pendant's windows.
class QtPendantScreen final : public PendantScreen {
public:
  struct Links {
    QWidget& window;
    panels::TMachineControlDisplay& panel;
    MainMenus& menus;
    ProgramLoader& loader;
    platform::TimerScheduler& scheduler;
    platform::Clock& clock;
    // The window's pendant driver, null when none is installed.
    std::function<machine::THandWheelDriver*()> driver;
    // The program's window set, null before it stands (or in a bare window).
    std::function<WindowSet*()> windows;
  };

  explicit QtPendantScreen(Links links) : links_(std::move(links)) {}

  void SetPicker(TPickerLink picker) { picker_ = std::move(picker); }

  bool PickerVisible() const override;
  void PickerPrevious() override;
  void PickerNext() override;
  void PickerCancel() override;
  void PickerOk() override;
  void ShowPicker() override;
  bool FileDialogOpen() const override;
  bool ToolSelVisible() const override;
  void ToolSelOk() override;
  void ToolSelCancel() override;
  void TypeKey(TTypedKey key) override;
  void ClickPanel(TPanelButton button) override;
  void OpenProgramFile() override;
  void SetConnectHint(const std::string& hint) override;
  void RunTestWindow(const std::string& comPort) override;
  void ShowAbout() override;

private:
  Links links_;
  TPickerLink picker_;
};

}  // namespace nelvo::main
