#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/ModesPort.h"

class QWidget;

namespace nelvo::panels {
class TMachineControlDisplay;
}

namespace nelvo::main {

// The window's modes on the machine control panel, the status bar and the
// message window.
class QtModesPort final : public ModesPort {
public:
  using StatusPanel = std::function<void(int, const std::string&)>;

  QtModesPort(QWidget& owner, panels::TMachineControlDisplay& panel, StatusPanel statusPanel)
      : owner_(owner), panel_(panel), statusPanel_(std::move(statusPanel)) {}

  void SetPanelMode(TPanelMode mode) override;
  void SetLamp(const std::string& lamp, int state) override;
  void SetStatusPanel(int index, const std::string& text) override;
  void Beep() override;
  void ShowMessage(const std::vector<std::string>& lines) override;

private:
  QWidget& owner_;
  panels::TMachineControlDisplay& panel_;
  StatusPanel statusPanel_;
};

}  // namespace nelvo::main
