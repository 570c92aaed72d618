/*
 * Places a read-only text area above a Next and a Cancel button, which end the dialog as accepted
 * or rejected.
 */
#include "panels/ui/dlgNextCancel.h"

#include <QGridLayout>

#include "panels/ui/DialogTr.h"

namespace nelvo::panels {

TdlgNextCancel::TdlgNextCancel(QWidget* parent)
    : QDialog(parent),
      lblTool(new QPlainTextEdit(this)),
      btnNext(new QPushButton(DTr("Next"), this)),
      btnCancel(new QPushButton(DTr("Cancel"), this)) {
  setWindowTitle(DTr("Tool change"));
  // Changing a window flag hides a window that is already visible, so this is done before the
  // first show.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  lblTool->setReadOnly(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(lblTool, 0, 0, 1, 2);
  grid->addWidget(btnNext, 1, 0);
  grid->addWidget(btnCancel, 1, 1);
  connect(btnNext, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace nelvo::panels
