#pragma once

#include <QObject>

#include <deque>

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
  void OpenToolChange(std::vector<std::string> lines,
                      std::function<void(bool start)> answer) override;
  void CloseToolChange() override;

  // The tool-change dialog: the window set's once it is given, else one
  // of this port's own, made on first use (a window without its set).
  TdlgToolChange& ToolChangeDialog();
  // The window set's dialog; null when the set goes.
  void SetToolChangeDialog(TdlgToolChange* dialog);

private:
  struct Request {
    std::vector<std::string> lines;
    std::function<void(bool)> answer;
  };
  void queueOpening();
  // Shows the waiting requests one after the other.
  void openWaiting();

  QWidget& owner_;
  TdlgToolChange* toolChange_ = nullptr;
  TdlgToolChange* shared_ = nullptr;
  std::deque<Request> waiting_;
  bool open_ = false;
  // Context of the queued opening: it goes with this object.
  QObject queue_;
};

}  // namespace nelvo::main
