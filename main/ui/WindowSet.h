#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace nelvo::panels {
class TfrmMessage;
class TfrmDebug;
class TdlgMessageLine;
}  // namespace nelvo::panels

namespace nelvo::import {
class TfrmShowCncFile;
}
namespace nelvo::panels {
class TdlgTimingMonitor;
}
namespace nelvo::machine {
class TfrmLpcMonitor;
class TfrmVeskoMonitor;
}  // namespace nelvo::machine

namespace nelvo::main {

class TfrmLineNumber;
class TfrmParserOutputCompare;

// A window whose own code is still to come: never shown, named after the
// class it stands for, so the start-up keeps its order.
class PendingWindow final : public QWidget {
public:
  explicit PendingWindow(const char* className);
};

// The long-lived windows the program block makes after the main window, in
// their order; each one global instance for the program's run. Those whose
// code has landed are real, the others pending.
class WindowSet {
public:
  static const std::vector<const char*>& ClassNames();

  WindowSet();
  ~WindowSet();
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  const std::vector<std::unique_ptr<QWidget>>& Windows() const { return windows_; }
  TfrmLineNumber& frmLineNumber() const { return *lineNumber_; }
  panels::TfrmMessage& frmMessage() const { return *message_; }
  panels::TfrmDebug& frmDebug() const { return *debug_; }
  panels::TdlgMessageLine& dlgMessageLine() const { return *messageLine_; }
  import::TfrmShowCncFile& frmShowCncFile() const { return *showCncFile_; }
  TfrmParserOutputCompare& frmParserOutputCompare() const { return *parserOutputCompare_; }
  panels::TdlgTimingMonitor& dlgTimingMonitor() const { return *timingMonitor_; }
  machine::TfrmLpcMonitor& frmLpcMonitor() const { return *lpcMonitor_; }
  machine::TfrmVeskoMonitor& frmVeskoMonitor() const { return *veskoMonitor_; }

private:
  template <typename Window, typename... Args>
  Window* add(Args&&... args);

  std::vector<std::unique_ptr<QWidget>> windows_;
  TfrmLineNumber* lineNumber_ = nullptr;
  panels::TfrmMessage* message_ = nullptr;
  panels::TfrmDebug* debug_ = nullptr;
  panels::TdlgMessageLine* messageLine_ = nullptr;
  import::TfrmShowCncFile* showCncFile_ = nullptr;
  TfrmParserOutputCompare* parserOutputCompare_ = nullptr;
  panels::TdlgTimingMonitor* timingMonitor_ = nullptr;
  machine::TfrmLpcMonitor* lpcMonitor_ = nullptr;
  machine::TfrmVeskoMonitor* veskoMonitor_ = nullptr;
};

}  // namespace nelvo::main
