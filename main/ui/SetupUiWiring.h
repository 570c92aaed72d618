#pragma once

#include <memory>

class QWidget;

namespace nelvo::view {
class TView3D;
}
namespace nelvo::panels {
class TMachineControlDisplay;
class TCncProgramList;
}  // namespace nelvo::panels

namespace nelvo::main {

struct CoreObjects;
class QtSetupPort;
class QtStatusView;
class TPreviewAnimation;
class WindowSet;

// The window's side of the setup commands and of the status steps: their
// dialogs and view, handed to the core objects before the start-up runs,
// and the panel's setup buttons, bound once the commands stand.
class SetupUiWiring {
public:
  SetupUiWiring(QWidget& window, CoreObjects& core, view::TView3D& view,
                panels::TMachineControlDisplay& panel, panels::TCncProgramList& listing);
  ~SetupUiWiring();
  SetupUiWiring(const SetupUiWiring&) = delete;
  SetupUiWiring& operator=(const SetupUiWiring&) = delete;

  // After the start-up: the work-zero, tool, R0 and M68 buttons.
  void BindPanel();
  QtSetupPort& Dialogs() { return *dialogs_; }
  // The preview's animation the status steps recolour; null before it
  // stands and once it is gone.
  void SetAnimation(TPreviewAnimation* animation);
  // The window set's tool-change dialog serves the status steps; null
  // when the set goes.
  void SetWindows(WindowSet* windows);

private:
  CoreObjects& core_;
  panels::TMachineControlDisplay& panel_;
  std::unique_ptr<QtSetupPort> dialogs_;
  std::unique_ptr<QtStatusView> view_;
};

}  // namespace nelvo::main
