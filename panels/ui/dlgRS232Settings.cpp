/*
 * Lets the user pick a serial port from a list supplied by a replaceable port lister. SelectCom
 * asks the lister anew on each call and refills the box, and Refresh runs the same path with the
 * current choice. OK and Cancel only end the dialog; the caller reads SelectedPort afterwards.
 */
#include "panels/ui/dlgRS232Settings.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "panels/ui/DialogTr.h"

namespace nelvo::panels {

void FillPortBox(QComboBox& box, const std::vector<std::string>& ports, const std::string& port) {
  box.clear();
  for (const auto& name : ports) {
    box.addItem(QString::fromStdString(name));
  }
  // The index counts in ports, so the rows above must be added in the same order without skipping
  // any.
  box.setCurrentIndex(ComPortIndex(ports, port));
}

TdlgRS232Settings::TdlgRS232Settings(QWidget* parent, PortLister ports)
    : QDialog(parent),
      cbComPorts(new QComboBox(this)),
      btnRefresh(new QPushButton(DTr("Refresh"), this)),
      OKBtn(new QPushButton(DTr("OK"), this)),
      CancelBtn(new QPushButton(DTr("Cancel"), this)),
      mPorts(std::move(ports)) {
  setWindowTitle(DTr("RS232 settings"));
  auto* grid = new QGridLayout(this);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::StyledPanel);
  auto* inner = new QGridLayout(bevel);
  inner->addWidget(new QLabel(DTr("Com Port"), bevel), 0, 0);
  inner->addWidget(cbComPorts, 0, 1);
  inner->addWidget(btnRefresh, 0, 2);
  cbComPorts->setMinimumWidth(160);
  grid->addWidget(bevel, 0, 0, 1, 3);
  grid->addWidget(OKBtn, 1, 1);
  grid->addWidget(CancelBtn, 1, 2);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
}

void TdlgRS232Settings::SelectCom(const std::string& port) {
  FillPortBox(*cbComPorts, mPorts(), port);
}

void TdlgRS232Settings::btnRefreshClick() {
  // SelectedPort returns a copy before SelectCom clears the box, so the choice is still known when
  // the new list is searched.
  SelectCom(SelectedPort());
}

}  // namespace nelvo::panels
