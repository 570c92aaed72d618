#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/IniFile.h"

namespace nelvo::platform {
class Clock;
class EventLoop;
}  // namespace nelvo::platform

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
namespace nelvo::panels {
class TdlgTimingMonitor;
}
namespace nelvo::machine {
class TfrmLpcMonitor;
class TfrmVeskoMonitor;
}  // namespace nelvo::machine

namespace nelvo::machine {
class TfrmLSMonitor;
}

namespace nelvo::platform {
class TMemoSink;
}

namespace nelvo::main {

class TfrmLineNumber;
class TfrmParserOutputCompare;
class TfrmW0xMulti;
class TdlgToolChange;

// A window whose own code is still to come: never shown, named after the
// class it stands for, so the start-up keeps its order.
class PendingWindow final : public QWidget {
public:
  explicit PendingWindow(const char* className);
};

// What the windows need of the program they serve.
struct WindowEnvironment {
  // Their timers run on it.
  platform::EventLoop& loop;
  platform::Clock& clock;
  // The main settings file: the firmware update finds its programmer there.
  std::string settingsFile;
  // The program's folder with its trailing separator.
  std::string programFolder;
  // Takes the work-zero picker's notes (the main window's memo); none drops them.
  platform::TMemoSink* memo = nullptr;
};

// The long-lived windows the program block makes after the main window, in
// their order; each one global instance for the program's run. Those whose
// code has landed are real, the others pending.
class WindowSet {
public:
  static const std::vector<const char*>& ClassNames();

  explicit WindowSet(WindowEnvironment environment);
  ~WindowSet();
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  const std::vector<std::unique_ptr<QWidget>>& Windows() const { return windows_; }
  // The one window of that class; null while it is pending.
  template <typename Window>
  Window* Find() const {
    for (const auto& window : windows_) {
      if (auto* found = dynamic_cast<Window*>(window.get())) {
        return found;
      }
    }
    return nullptr;
  }

  TfrmLineNumber& frmLineNumber() const { return *lineNumber_; }
  panels::TfrmMessage& frmMessage() const { return *message_; }
  panels::TfrmDebug& frmDebug() const { return *debug_; }
  panels::TdlgMessageLine& dlgMessageLine() const { return *messageLine_; }
  import::TfrmShowCncFile& frmShowCncFile() const { return *showCncFile_; }
  TfrmParserOutputCompare& frmParserOutputCompare() const { return *parserOutputCompare_; }
  panels::TdlgTimingMonitor& dlgTimingMonitor() const { return *timingMonitor_; }
  machine::TfrmLpcMonitor& frmLpcMonitor() const { return *lpcMonitor_; }
  machine::TfrmVeskoMonitor& frmVeskoMonitor() const { return *veskoMonitor_; }
  TfrmW0xMulti& frmW0xMulti() const { return *w0xMulti_; }
  machine::TfrmLSMonitor& frmLSMonitor() const { return *lsMonitor_; }
  panels::TFrmUpdate& FrmUpdate() const { return *update_; }
  TdlgToolChange& dlgToolChange() const { return *toolChange_; }

private:
  // Read once: the windows hold it for the program's run.
  platform::IniFile settings_;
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
  TfrmW0xMulti* w0xMulti_ = nullptr;
  machine::TfrmLSMonitor* lsMonitor_ = nullptr;
  panels::TFrmUpdate* update_ = nullptr;
  TdlgToolChange* toolChange_ = nullptr;
};

}  // namespace nelvo::main
