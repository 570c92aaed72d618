/*
 * Stacks two board pictures in one column and shows the one that matches the device ID. Calling
 * mSetDeviceID stores the ID, switches the pictures and renames the window together, so the three
 * stay in step.
 */
#include "panels/ui/dlgController.h"

#include <QVBoxLayout>

#include "panels/ui/DialogTr.h"
#include "panels/ui/dlgInfo.h"

namespace nelvo::panels {

TdlgController::TdlgController(QWidget* parent)
    : QDialog(parent),
      Image1(MakeProductPicture("ARM7 LPC", this, QSize(320, 200))),
      Image2(MakeProductPicture("Vesko FPGA", this, QSize(320, 200))),
      btnClose(new QPushButton(DTr("Close"), this)) {
  setWindowTitle(DTr("NELVO USB CNC Controller"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(Image1);
  column->addWidget(Image2);
  column->addWidget(btnClose, 0, Qt::AlignRight);
  // Neither picture shows until mSetDeviceID is called; the initial value of mDeviceID does not
  // reveal one by itself.
  Image1->hide();
  Image2->hide();
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TdlgController::mSetDeviceID(const std::string& value) {
  mDeviceID = value;
  const bool vesko = value == "AF";
  Image1->setVisible(!vesko);
  Image2->setVisible(vesko);
  setWindowTitle(vesko ? DTr("NELVO Vesko CNC controller") : DTr("NELVO ARM7 LPC CNC controller"));
}

}  // namespace nelvo::panels
