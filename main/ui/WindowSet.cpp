#include "main/ui/WindowSet.h"

#include <cstring>

#include "core/AppDataDir.h"
#include "import/ui/frmShowCncFile.h"
#include "machine/controller/ui/LSMonitor.h"
#include "main/ui/FrmW0xMulti.h"
#include "panels/ui/dlgTimingMonitor.h"
#include "panels/ui/update/UpdateDialog.h"
#include "panels/update/UpdateCore.h"
#include "platform/MemoSink.h"
#include "main/ui/FrmLineNumber.h"
#include "panels/ui/DlgMessageLine.h"
#include "panels/ui/FrmDebug.h"
#include "panels/ui/FrmMessage.h"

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

namespace {

// Where no memo is given the picker's notes go nowhere.
class DiscardMemo final : public platform::TMemoSink {
public:
  void addLine(const std::string&) override {}
};

}  // namespace

template <typename Window, typename... Args>
Window* WindowSet::add(Args&&... args) {
  auto window = std::make_unique<Window>(std::forward<Args>(args)...);
  Window* made = window.get();
  windows_.push_back(std::move(window));
  return made;
}

WindowSet::WindowSet(platform::TMemoSink* memo) {
  static DiscardMemo discard;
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
    } else if (is("TfrmW0xMulti")) {
      w0xMulti_ = add<TfrmW0xMulti>(core::AppDataDir() + "images/", memo ? *memo : discard);
    } else if (is("TdlgTimingMonitor")) {
      timingMonitor_ = add<panels::TdlgTimingMonitor>();
    } else if (is("TfrmLSMonitor")) {
      lsMonitor_ = add<machine::TfrmLSMonitor>();
    } else if (is("TFrmUpdate")) {
      update_ = add<panels::TFrmUpdate>(panels::TUpdateEnvironment::Program());
    } else if (is("TdlgMessageLine")) {
      messageLine_ = add<panels::TdlgMessageLine>();
    } else {
      windows_.push_back(std::make_unique<PendingWindow>(name));
    }
  }
}

WindowSet::~WindowSet() = default;

}  // namespace nelvo::main
