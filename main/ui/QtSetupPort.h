#pragma once

#include "main/SetupPort.h"

class QWidget;

namespace nelvo::main {

class TdlgToolChange;

// The setup commands' dialogs as the window's modal dialogs.
class QtSetupPort final : public SetupPort {
public:
  explicit QtSetupPort(QWidget& owner) : owner_(owner) {}

  bool AskWorkZero(const std::string& axisLetter, int32_t& workPiece,
                   std::string& valueText) override;
  bool AskTool(const machine::TCncParams& params, int32_t& tool) override;
  void ShowInformation(const std::string& text) override;
  bool AskNextCancel(const std::vector<std::string>& lines) override;
  bool AskToolChange(const std::vector<std::string>& lines) override;
  void CloseToolChange() override;

  // The one tool-change dialog, made on first use.
  TdlgToolChange& ToolChangeDialog();

private:
  QWidget& owner_;
  TdlgToolChange* toolChange_ = nullptr;
};

}  // namespace nelvo::main
