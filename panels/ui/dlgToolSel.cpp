/*
 * Shows the tools as a three-column list and lets the user pick one row. LoadTools has to run
 * first, as the constructor leaves the tree empty. OK, a double click and Enter accept the dialog,
 * Cancel and Escape reject it. SelectedRow reports the row however the dialog was closed, so the
 * caller must check the dialog's own result too.
 */
#include "panels/ui/dlgToolSel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "panels/ToolSelection.h"
#include "panels/ui/DialogTr.h"

namespace nelvo::panels {

TdlgToolSel::TdlgToolSel(QWidget* parent)
    : QDialog(parent),
      cbTools(new QTreeWidget(this)),
      btnOk(new QPushButton(DTr("OK"), this)),
      btnCancel(new QPushButton(DTr("Cancel"), this)) {
  setWindowTitle(DTr("Tool select"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(DTr("Select current tool"), this));
  column->addWidget(cbTools);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  column->addLayout(buttons);
  cbTools->setRootIsDecorated(false);
  cbTools->setHeaderLabels({DTr("Tool No"), DTr("Tool name"), DTr("Diameter [mm]")});
  cbTools->setColumnWidth(1, 300);
  cbTools->setColumnWidth(2, 90);
  cbTools->setSelectionBehavior(QAbstractItemView::SelectRows);
  cbTools->setAlternatingRowColors(true);
  resize(520, 360);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cbTools, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TdlgToolSel::LoadTools(int /*MaxTools*/, const machine::TCncParams& CncParams) {
  cbTools->clear();
  std::vector<std::string> trace;
  const auto write = [&] {
    if (meDebug != nullptr) {
      for (const auto& line : trace) {
        meDebug->appendPlainText(QString::fromStdString(line));
      }
    }
  };
  TToolSelection selection;
  // The trace is written out on failure too, before the exception goes on to the caller; the tree
  // then stays empty, as it was cleared above.
  try {
    selection = LoadToolSelection(CncParams, meDebug != nullptr ? &trace : nullptr);
  } catch (...) {
    write();
    throw;
  }
  write();
  for (const auto& row : selection.Rows) {
    cbTools->addTopLevelItem(new QTreeWidgetItem(
        {QString::fromStdString(row[0]), QString::fromStdString(row[1]),
         QString::fromStdString(row[2])}));
  }
  // Rows were added in order to an emptied tree, so Selected is also the item index; a negative
  // value skips the preselection.
  if (selection.Selected >= 0) {
    QTreeWidgetItem* item = cbTools->topLevelItem(selection.Selected);
    cbTools->setCurrentItem(item);
    cbTools->scrollToItem(item);
    cbTools->setFocus();
  }
}

int TdlgToolSel::SelectedRow() const {
  QTreeWidgetItem* item = cbTools->currentItem();
  // The current item can be unselected, for example after a Ctrl click on it, and then counts as
  // no choice.
  return item != nullptr && item->isSelected() ? cbTools->indexOfTopLevelItem(item) : -1;
}

void TdlgToolSel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace nelvo::panels
