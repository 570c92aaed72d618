#include "main/ui/QtModesPort.h"

#include <QApplication>
#include <QString>
#include <QTextEdit>

#include "panels/ui/DlgMessage.h"
#include "panels/ui/MachineControlDisplay.h"

namespace nelvo::main {

void QtModesPort::SetPanelMode(TPanelMode mode) {
  switch (mode) {
    case TPanelMode::Disconnected:
      panel_.SetDisconnected();
      break;
    case TPanelMode::Manual:
      panel_.SetManualMode();
      break;
    case TPanelMode::Automatic:
      panel_.SetAutomaticMode();
      break;
  }
}

void QtModesPort::SetLamp(const std::string& lamp, int state) {
  if (lamp == "Spindle") {
    panel_.SetStateM03(static_cast<uint8_t>(state));
    panel_.SetStateM04(static_cast<uint8_t>(state));
  }
}

void QtModesPort::SetStatusPanel(int index, const std::string& text) {
  if (statusPanel_) {
    statusPanel_(index, text);
  }
}

void QtModesPort::Beep() { QApplication::beep(); }

void QtModesPort::ShowMessage(const std::vector<std::string>& lines) {
  panels::TdlgMessage dialog(&owner_);
  dialog.txtField->clear();
  for (const std::string& line : lines) {
    dialog.txtField->append(QString::fromStdString(line));
  }
  dialog.exec();
}

}  // namespace nelvo::main
