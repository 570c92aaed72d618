#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/ModesPort.h"

class QWidget;

namespace nelvo::panels {
class TMachineControlDisplay;
class TdlgMessageLine;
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
  void ShowMessageLine(const std::string& text, uint32_t ms) override;

private:
  QWidget& owner_;
  panels::TMachineControlDisplay& panel_;
  StatusPanel statusPanel_;
  // Made on first use, kept for the window's life.
  panels::TdlgMessageLine* messageLine_ = nullptr;
};

}  // namespace nelvo::main
