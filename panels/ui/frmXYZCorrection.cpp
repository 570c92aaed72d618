/*
 * Asks for a correction value and a work offset, and leaves the outcome in DlgResult. The buttons,
 * Enter in the edit and the keys handled in keyPressEvent all end in Finish, which keeps DlgResult
 * and the dialog's result code in step.
 */
#include "panels/ui/frmXYZCorrection.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "panels/ui/DialogTr.h"

namespace nelvo::panels {

TfrmXYZCorrection::TfrmXYZCorrection(QWidget* parent)
    : QDialog(parent),
      lblCorrectionCoordinate(new QLabel("X", this)),
      edCorrectionFactor(new QLineEdit(this)),
      cbWorkPieceNumber(new QComboBox(this)),
      btnOK(new QPushButton(DTr("OK"), this)),
      btnCancel(new QPushButton(DTr("Cancel"), this)) {
  setWindowTitle(DTr("W0 XYZW-correction"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(DTr("Corretction factor"), this), 0, 0, 1, 3);
  grid->addWidget(lblCorrectionCoordinate, 1, 0);
  grid->addWidget(edCorrectionFactor, 1, 1);
  grid->addWidget(new QLabel(DTr("mm"), this), 1, 2);
  grid->addWidget(new QLabel(DTr("Workpiece number"), this), 2, 0, 1, 3);
  grid->addWidget(cbWorkPieceNumber, 3, 0, 1, 3);
  grid->addWidget(btnOK, 4, 1);
  grid->addWidget(btnCancel, 4, 2);
  // WorkPieceNumber is the index in this list, so the order matters: G54 is 0, G57 is 3 and G59.3
  // is 8.
  cbWorkPieceNumber->addItems(
      {"G54", "G55", "G56", "G57", "G58", "G59", "G59.1", "G59.2", "G59.3"});
  cbWorkPieceNumber->setCurrentIndex(0);
  // Otherwise QDialog could click a button on an Enter that returnPressed has already handled.
  btnOK->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  connect(btnOK, &QPushButton::clicked, this, [this] { Finish("OK"); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { Finish("Cancel"); });
  connect(edCorrectionFactor, &QLineEdit::returnPressed, this, [this] { Finish("OK"); });
}

void TfrmXYZCorrection::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Finish("Cancel");
    return;
  }
  // Without auto-default a focused button ignores Enter, so OK is served here.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnOK->hasFocus()) {
    Finish("OK");
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmXYZCorrection::Finish(const char* result) {
  DlgResult = result;
  if (DlgResult == "OK") {
    accept();
  } else {
    reject();
  }
}

}  // namespace nelvo::panels
