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

namespace nelvo::panels {
class TdlgTimingMonitor;
class TFrmUpdate;
}  // namespace nelvo::panels

namespace nelvo::import {
class TfrmShowCncFile;
}

namespace nelvo::machine {
class TfrmLSMonitor;
}

namespace nelvo::platform {
class TMemoSink;
}

namespace nelvo::main {

class TfrmLineNumber;
class TfrmW0xMulti;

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

  // memo takes the work-zero picker's notes (the main window's memo).
  explicit WindowSet(platform::TMemoSink* memo = nullptr);
  ~WindowSet();
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  const std::vector<std::unique_ptr<QWidget>>& Windows() const { return windows_; }
  TfrmLineNumber& frmLineNumber() const { return *lineNumber_; }
  panels::TfrmMessage& frmMessage() const { return *message_; }
  panels::TfrmDebug& frmDebug() const { return *debug_; }
  panels::TdlgMessageLine& dlgMessageLine() const { return *messageLine_; }
  import::TfrmShowCncFile& frmShowCncFile() const { return *showCncFile_; }
  TfrmW0xMulti& frmW0xMulti() const { return *w0xMulti_; }
  panels::TdlgTimingMonitor& dlgTimingMonitor() const { return *timingMonitor_; }
  machine::TfrmLSMonitor& frmLSMonitor() const { return *lsMonitor_; }
  panels::TFrmUpdate& FrmUpdate() const { return *update_; }

private:
  template <typename Window, typename... Args>
  Window* add(Args&&... args);

  std::vector<std::unique_ptr<QWidget>> windows_;
  TfrmLineNumber* lineNumber_ = nullptr;
  panels::TfrmMessage* message_ = nullptr;
  panels::TfrmDebug* debug_ = nullptr;
  panels::TdlgMessageLine* messageLine_ = nullptr;
  import::TfrmShowCncFile* showCncFile_ = nullptr;
  TfrmW0xMulti* w0xMulti_ = nullptr;
  panels::TdlgTimingMonitor* timingMonitor_ = nullptr;
  machine::TfrmLSMonitor* lsMonitor_ = nullptr;
  panels::TFrmUpdate* update_ = nullptr;
};

}  // namespace nelvo::main
