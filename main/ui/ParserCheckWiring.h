#pragma once

#include <functional>
#include <memory>
#include <string>

#include "main/parsercheck/InterpreterCheck.h"

class QWidget;

namespace nelvo::panels {
class TfrmProcessingProgress;
}
namespace nelvo::view {
class TView3D;
}

namespace nelvo::main {

struct CoreObjects;
class MainMenus;
class TfrmParserOutputCompare;
class WindowSet;

// "Testall": the parser regression check on the main window's interpreter,
// planner and program loading, shown in the compare window. A run holds
// program loading, so nothing else loads while its events are pumped, and
// "Testall" and "Comparedir" stay off until it ends.
class ParserCheckWiring final : public ParserCheckHost {
public:
  struct Links {
    QWidget& window;
    CoreObjects& core;
    view::TView3D& view;
    MainMenus& menus;
    // The windows made after the main window; null until they are.
    std::function<WindowSet*()> windows;
    // Ends with "/": where the verification folder and the reports lie,
    // and the data folder the run works in.
    std::string programFolder;
    std::string appDataFolder;
  };

  explicit ParserCheckWiring(Links links);
  ~ParserCheckWiring() override;
  ParserCheckWiring(const ParserCheckWiring&) = delete;
  ParserCheckWiring& operator=(const ParserCheckWiring&) = delete;

  void mnuTestAllClick();
  // The compare window joins when the windows are made.
  void SetCompareWindow(TfrmParserOutputCompare* window);

  // ParserCheckHost
  int32_t ProcessFile(const std::string& file) override;
  void ProcessEvents() override;
  void ShowSecondRun() override;
  bool SecondRunCancelled() override;
  void CloseSecondRun() override;
  void ShowErrorStop(const std::string& file) override;

private:
  void showBusy(bool busy);

  Links links_;
  TfrmParserOutputCompare* compare_ = nullptr;
  std::unique_ptr<panels::TfrmProcessingProgress> progress_;
};

}  // namespace nelvo::main
