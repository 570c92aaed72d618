#include "main/ui/WindowSet.h"

#include <cstring>

#include "main/ui/FrmLineNumber.h"

namespace nelvo::main {

PendingWindow::PendingWindow(const char* className) {
  setObjectName(className);
}

const std::vector<const char*>& WindowSet::ClassNames() {
  static const std::vector<const char*> names{
      "TfrmHandwheel",  "TForm1",           "TfrmParserOutputCompare", "TdlgTimingMonitor",
      "TfrmShowCncFile", "TfrmMessage",     "TfrmVeskoMonitor",        "TfrmLpcMonitor",
      "TfrmLpcProg",    "TfrmW0xMulti",     "TfrmLSMonitor",           "TdlgNextCancel",
      "TfrmToolParameterize", "TdlgMessageLine", "TFrmUpdate",         "TfrmDebug",
      "TdlgToolChange", "TfrmLineNumber",   "TdlgToolSel"};
  return names;
}

WindowSet::WindowSet() {
  for (const char* name : ClassNames()) {
    if (std::strcmp(name, "TfrmLineNumber") == 0) {
      auto dialog = std::make_unique<TfrmLineNumber>();
      lineNumber_ = dialog.get();
      windows_.push_back(std::move(dialog));
    } else {
      windows_.push_back(std::make_unique<PendingWindow>(name));
    }
  }
}

WindowSet::~WindowSet() = default;

}  // namespace nelvo::main
