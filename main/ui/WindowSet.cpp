#include "main/ui/WindowSet.h"

#include <cstring>

#include "import/ui/frmShowCncFile.h"
#include "machine/arm7/ui/LpcMonitor.h"
#include "machine/vesko/ui/VeskoMonitor.h"
#include "main/ui/FrmLineNumber.h"
#include "main/ui/FrmParserOutputCompare.h"
#include "panels/ui/DlgMessageLine.h"
#include "panels/ui/FrmDebug.h"
#include "panels/ui/FrmMessage.h"
#include "panels/ui/dlgTimingMonitor.h"
#include "platform/Clock.h"

namespace nelvo::main {

PendingWindow::PendingWindow(const char* className) {
  setObjectName(className);
}

const std::vector<const char*>& WindowSet::ClassNames() {
  static const std::vector<const char*> names{"TfrmHandwheel",
                                              "TForm1",
                                              "TfrmParserOutputCompare",
                                              "TdlgTimingMonitor",
                                              "TfrmShowCncFile",
                                              "TfrmMessage",
                                              "TfrmVeskoMonitor",
                                              "TfrmLpcMonitor",
                                              "TfrmLpcProg",
                                              "TfrmW0xMulti",
                                              "TfrmLSMonitor",
                                              "TdlgNextCancel",
                                              "TfrmToolParameterize",
                                              "TdlgMessageLine",
                                              "TFrmUpdate",
                                              "TfrmDebug",
                                              "TdlgToolChange",
                                              "TfrmLineNumber",
                                              "TdlgToolSel"};
  return names;
}

template <typename Window, typename... Args>
Window* WindowSet::add(Args&&... args) {
  auto window = std::make_unique<Window>(std::forward<Args>(args)...);
  Window* made = window.get();
  windows_.push_back(std::move(window));
  return made;
}

WindowSet::WindowSet() {
  for (const char* name : ClassNames()) {
    const auto is = [name](const char* other) { return std::strcmp(name, other) == 0; };
    if (is("TfrmLineNumber")) {
      lineNumber_ = add<TfrmLineNumber>();
    } else if (is("TfrmMessage")) {
      message_ = add<panels::TfrmMessage>();
    } else if (is("TfrmDebug")) {
      debug_ = add<panels::TfrmDebug>();
    } else if (is("TfrmShowCncFile")) {
      showCncFile_ = add<import::TfrmShowCncFile>();
    } else if (is("TfrmParserOutputCompare")) {
      parserOutputCompare_ = add<TfrmParserOutputCompare>();
    } else if (is("TdlgTimingMonitor")) {
      timingMonitor_ = add<panels::TdlgTimingMonitor>();
    } else if (is("TfrmLpcMonitor")) {
      lpcMonitor_ = add<machine::TfrmLpcMonitor>(platform::CurrentClock());
    } else if (is("TfrmVeskoMonitor")) {
      veskoMonitor_ = add<machine::TfrmVeskoMonitor>(platform::CurrentClock());
    } else if (is("TdlgMessageLine")) {
      messageLine_ = add<panels::TdlgMessageLine>();
    } else {
      windows_.push_back(std::make_unique<PendingWindow>(name));
    }
  }
}

WindowSet::~WindowSet() = default;

}  // namespace nelvo::main
