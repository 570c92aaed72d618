/*
 * Builds a dialog with one fixed-size picture label above a Close button that accepts the dialog;
 * the widgets are children of the dialog, so Qt deletes them with it.
 */
#include "panels/ui/dlgConcept.h"

#include <QVBoxLayout>

#include "panels/ui/DialogTr.h"
#include "panels/ui/dlgInfo.h"

namespace nelvo::panels {

TdlgConcept::TdlgConcept(QWidget* parent)
    : QDialog(parent), btnClose(new QPushButton(DTr("Close"), this)) {
  setWindowTitle(DTr("Concept of NELVO CNC System"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(MakeProductPicture(
      "NelvoDesk  \u2192  serial / USB  \u2192  ARM7 or Vesko board\n\u2195\nNelvoSim", this,
      QSize(480, 260)));
  column->addWidget(btnClose, 0, Qt::AlignRight);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace nelvo::panels
