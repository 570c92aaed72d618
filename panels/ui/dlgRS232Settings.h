#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <string>

#include "panels/ComPortChoice.h"

namespace nelvo::panels {

// The serial-port picker: the main window calls SelectCom with the configured
// port and on OK takes the selected text.
class TdlgRS232Settings : public QDialog {
  Q_OBJECT
public:
  explicit TdlgRS232Settings(QWidget* parent = nullptr, PortLister ports = ListSerialPorts);

  void SelectCom(const std::string& port);
  void btnRefreshClick();
  std::string SelectedPort() const { return cbComPorts->currentText().toStdString(); }

  QComboBox* cbComPorts;
  QPushButton* btnRefresh;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

private:
  PortLister mPorts;
};

// Fills box with the ports and selects port as ComPortIndex says.
void FillPortBox(QComboBox& box, const std::vector<std::string>& ports, const std::string& port);

}  // namespace nelvo::panels
