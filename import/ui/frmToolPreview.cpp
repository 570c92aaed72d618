/*
 * Shows a drill file's tool header in an editable grid with a read-only memo below it. OpenTools
 * lets the TDrillHeaderPreview read the file, then showGrid copies its cells into the table. Edits
 * travel the other way through cellEdited, so the preview's grid holds the current values and Cell
 * reads from there. The mFilling flag keeps the two directions apart. The accept button records
 * the result in the preview before the dialog closes.
 */
#include "import/ui/frmToolPreview.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "import/ui/QtText.h"

namespace nelvo::import {

TfrmToolPreview::TfrmToolPreview(QWidget* parent) : QDialog(parent) {
  setObjectName("frmToolPreview");
  setWindowTitle(Tr("New tool definition"));
  auto* root = new QVBoxLayout(this);
  mGrid = new QTableWidget(this);
  mGrid->setObjectName("ToolStringGrid");
  mGrid->setColumnCount(static_cast<int>(kToolGridColumns));
  mGrid->horizontalHeader()->hide();
  mGrid->verticalHeader()->hide();
  mGrid->verticalHeader()->setDefaultSectionSize(22);
  mGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  mGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  int width = 0;
  for (size_t column = 0; column < kToolGridColumns; ++column) {
    mGrid->setColumnWidth(static_cast<int>(column), kToolGridWidths[column]);
    width += kToolGridWidths[column];
  }
  mGrid->setMinimumWidth(width + 2 * mGrid->frameWidth() + 20);
  root->addWidget(mGrid, 1);
  mMemo = new QPlainTextEdit(this);
  mMemo->setObjectName("Memo1");
  mMemo->setReadOnly(true);
  mMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  mMemo->setFixedHeight(120);
  root->addWidget(mMemo);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* accept = new QPushButton(Tr("accept"), this);
  accept->setObjectName("btnAccept");
  auto* reject = new QPushButton(Tr("reject"), this);
  reject->setObjectName("btnReject");
  buttons->addWidget(accept);
  buttons->addWidget(reject);
  root->addLayout(buttons);
  showGrid();
  resize(minimumSizeHint().width(), 520);

  connect(mGrid, &QTableWidget::cellChanged, this,
          [this](int row, int column) { Guarded([&] { cellEdited(row, column); }); });
  connect(accept, &QPushButton::clicked, this, [this] {
    // Recorded before the dialog ends, so btnResult() is set when a modal call returns. The reject
    // button leaves the preview untouched.
    mPreview.Accept();
    QDialog::accept();
  });
  connect(reject, &QPushButton::clicked, this, &QDialog::reject);
}

int32_t TfrmToolPreview::OpenTools(const std::string& fileName) {
  // The value returned if the read is cut short by an exception, since the assignment below is
  // then not reached.
  int32_t result = kHeaderReadFailed;
  Guarded([&] { result = mPreview.OpenTools(fileName); });
  // Run after a failed read too, so the table matches whatever the preview holds.
  showGrid();
  mMemo->setPlainText(Q(mPreview.MemoText()));
  return result;
}

std::string TfrmToolPreview::Cell(size_t row, size_t column) const {
  return mPreview.Grid().Cell(row, column);
}

void TfrmToolPreview::showGrid() {
  const TToolHeaderGrid& grid = mPreview.Grid();
  // setItem emits cellChanged, and without this flag each cell filled here would be written back
  // to the preview as an edit.
  mFilling = true;
  mGrid->setRowCount(static_cast<int>(grid.RowCount()));
  for (size_t row = 0; row < grid.RowCount(); ++row) {
    for (size_t column = 0; column < kToolGridColumns; ++column) {
      auto* item = new QTableWidgetItem(Q(grid.Cell(row, column)));
      if (row == 0) {
        // The heading row stays put, as a fixed row does.
        item->setFlags(Qt::ItemIsEnabled);
        item->setToolTip(item->text());
        item->setBackground(palette().brush(QPalette::Button));
      }
      // The table takes ownership of the item and deletes the one it held in that place, so a
      // refill needs no clean-up.
      mGrid->setItem(static_cast<int>(row), static_cast<int>(column), item);
    }
  }
  // Two lines for the headings, so the narrow columns show them whole.
  mGrid->setWordWrap(true);
  // Room for two text lines plus 6 pixels: a font height of 15 gives a row of 36.
  mGrid->setRowHeight(0, 2 * mGrid->fontMetrics().height() + 6);
  // With the heading row alone there is no tool to select, and the current cell is left as it was.
  if (grid.RowCount() > 1) {
    mGrid->setCurrentCell(1, 0);
  }
  mFilling = false;
}

void TfrmToolPreview::cellEdited(int row, int column) {
  // Row 0 holds the headings and is never written back. Table and preview share the same row
  // numbers, so no shift is needed.
  if (mFilling || row <= 0) {
    return;
  }
  if (const QTableWidgetItem* item = mGrid->item(row, column)) {
    mPreview.Grid().SetCell(static_cast<size_t>(row), static_cast<size_t>(column),
                            item->text().toStdString());
  }
}

}  // namespace nelvo::import
