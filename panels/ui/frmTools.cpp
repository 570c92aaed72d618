/*
 * Lets the operator edit the live tool list in a table, load or save it as a file, and take over
 * tools from an imported file after a preview. The table widget is only a view: ReadGrid copies
 * its cells into a TToolTableGrid, that grid does the filling, file work and checking, and
 * ShowGrid puts the result back. OpenToolDef hands over the parameters; until then there is no
 * list to write to. Edits stay in the table until WriteBackAndClose passes them to the tool list.
 */
#include "panels/ui/frmTools.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QVBoxLayout>
#include <exception>

#include "core/AppDataDir.h"
#include "core/CToolList.h"
#include "machine/settings/CncParams.h"
#include "panels/ui/DialogTr.h"
#include "platform/ErrorReport.h"

namespace nelvo::panels {

TfrmTools::TfrmTools(QWidget* parent)
    : QDialog(parent),
      ToolStringGrid(new QTableWidget(TToolTableGrid::kMinRows, TToolTableGrid::kColumns, this)),
      Memo1(new QPlainTextEdit(this)),
      MainMenu(new QMenuBar(this)) {
  setWindowTitle(DTr("Tool list"));
  resize(900, 560);
  auto* column = new QVBoxLayout(this);
  column->setMenuBar(MainMenu);
  column->addWidget(ToolStringGrid, 1);
  column->addWidget(Memo1);
  Memo1->setMaximumHeight(80);
  Memo1->setReadOnly(true);
  ToolStringGrid->verticalHeader()->hide();
  ToolStringGrid->verticalHeader()->setDefaultSectionSize(18);
  ToolStringGrid->horizontalHeader()->setSectionsMovable(true);
  ToolStringGrid->setTabKeyNavigation(true);
  // Has to follow resize() above, because the column widths are worked out from width().
  ShowGrid(TToolTableGrid());

  QMenu* file = MainMenu->addMenu(DTr("&File"));
  actOpen = file->addAction(DTr("&Open tool definition to file"), QKeySequence("Ctrl+F"), this,
                            [this] { Guarded([this] { OpenDefinition(); }); });
  actSave = file->addAction(DTr("&Save tool definition to file"), QKeySequence("Ctrl+S"), this,
                            [this] { Guarded([this] { SaveDefinition(); }); });
  QMenu* import = file->addMenu(DTr("Import"));
  actImport = import->addAction(DTr("Import tool definition form Gerber file"),
                                QKeySequence("Ctrl+I"), this, [this] { Guarded([this] { ImportDefinition(); }); });
  actSaveAndClose = file->addAction(DTr("Close and save tool defintion for current job"),
                                    QKeySequence("Ctrl+F4"), this, [this] { Guarded([this] { WriteBackAndClose(); }); });
  actClose = file->addAction(DTr("Close without save tool definition to current job"),
                             QKeySequence("Ctrl+F5"), this, [this] { reject(); });
  QMenu* info = MainMenu->addMenu(DTr("&Info"));
  actToolDefinition = info->addAction(DTr("&Tool definition"), QKeySequence("Ctrl+T"), this, [this] {
    if (ShowToolDefinitionHelp) {
      ShowToolDefinitionHelp(this);
    }
  });
  info->addAction(DTr("Info about NELVO CNC controller"));

  const auto filter = DTr("Tool Definitions (*.ini);;All filed (*.*)");
  // The file dialog is told not to ask about overwriting, since SaveDefinition puts its own
  // question; without the flag the operator could be asked twice.
  AskSaveFileName = [this, filter] {
    return QFileDialog::getSaveFileName(this, DTr("Save tool definiton"), DialogFolder(), filter,
                                        nullptr, QFileDialog::DontConfirmOverwrite);
  };
  AskOpenFileName = [this, filter] {
    return QFileDialog::getOpenFileName(this, QString(), DialogFolder() + "Tools.ini", filter);
  };
  AskImportFileName = [this] { return QFileDialog::getOpenFileName(this, QString(), DialogFolder()); };
  Question = [this](const QString& caption, const QString& text) {
    return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  // PreviewFactory and ShowToolDefinitionHelp are still empty here, so both entries start
  // disabled. Whoever sets them must call UpdateImportActions again.
  UpdateImportActions();
}

// Qt does not support exceptions that leave a slot, so the file and write-back handlers run in
// here. Only std::exception and its descendants are caught.
void TfrmTools::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
}

// Ends in a slash because callers append a file name directly. AppDataDir() is joined without a
// separator, so it has to end in one itself.
QString TfrmTools::DialogFolder() const {
  return QString::fromStdString(core::AppDataDir() + "Turret/");
}

void TfrmTools::UpdateImportActions() {
  actImport->setEnabled(static_cast<bool>(PreviewFactory));
  actToolDefinition->setEnabled(static_cast<bool>(ShowToolDefinitionHelp));
}

void TfrmTools::showEvent(QShowEvent* event) {
  changed = false;
  QDialog::showEvent(event);
}

int TfrmTools::ToolCount() const {
  return mCncParams != nullptr && mCncParams->ToolList() != nullptr
             ? mCncParams->ToolList()->Count()
             : 0;
}

// Row 0 is skipped, as the column titles live in the horizontal header. A cell without an item
// reads as empty text, and table rows past the end of the new grid are not copied.
TToolTableGrid TfrmTools::ReadGrid() const {
  TToolTableGrid grid(ToolStringGrid->rowCount() - 1);
  for (int row = 1; row < ToolStringGrid->rowCount() && row < grid.RowCount(); ++row) {
    for (int col = 0; col < TToolTableGrid::kColumns; ++col) {
      const QTableWidgetItem* item = ToolStringGrid->item(row, col);
      grid.SetCell(col, row, item != nullptr ? item->text().toStdString() : std::string());
    }
  }
  return grid;
}

void TfrmTools::ShowGrid(const TToolTableGrid& grid) {
  ToolStringGrid->setRowCount(grid.RowCount());
  // Row 0 of the grid is the header row, kept fixed above the cells.
  for (int col = 0; col < TToolTableGrid::kColumns; ++col) {
    ToolStringGrid->setHorizontalHeaderItem(
        col, new QTableWidgetItem(QString::fromStdString(grid.Cell(col, 0))));
  }
  for (int row = 1; row < grid.RowCount(); ++row) {
    for (int col = 0; col < TToolTableGrid::kColumns; ++col) {
      ToolStringGrid->setItem(row, col,
                              new QTableWidgetItem(QString::fromStdString(grid.Cell(col, row))));
    }
  }
  // Grid row 0 stays in the table as a hidden row, so a row number means the same in both.
  // WriteBackAndClose relies on this when it jumps to a bad cell.
  ToolStringGrid->setRowHidden(0, true);
  SetColumnWidths();
}

void TfrmTools::SetColumnWidths() {
  const QFontMetrics metrics(ToolStringGrid->horizontalHeader()->font());
  int sum = 0;
  for (int col = 0; col < TToolTableGrid::kColumns; ++col) {
    const QTableWidgetItem* header = ToolStringGrid->horizontalHeaderItem(col);
    const int w = metrics.horizontalAdvance(header != nullptr ? header->text() : QString()) + 8;
    ToolStringGrid->setColumnWidth(col, w);
    sum += w;
  }
  // The frame and the scroll bar take their share of the form width.
  const int nameWidth = width() - 48 + ToolStringGrid->columnWidth(1) - sum;
  // Column 1 takes the width the others leave. With a form 900 wide, a sum of 700 and column 1 at
  // 60, nameWidth is 900 - 48 + 60 - 700 = 212; with a sum of 1200 it is -288 and the column keeps
  // its 60.
  ToolStringGrid->setColumnWidth(1, std::max(ToolStringGrid->columnWidth(1), nameWidth));
}

// The pointer is kept for ToolCount and WriteBackAndClose, so the parameters must stay alive while
// the dialog is in use.
int TfrmTools::OpenToolDef(machine::TCncParams* aCNCparams) {
  mCncParams = aCNCparams;
  TToolTableGrid grid = ReadGrid();
  grid.Fill(aCNCparams != nullptr ? aCNCparams->ToolList() : nullptr);
  ShowGrid(grid);
  return 0;
}

void TfrmTools::SaveToFile(const std::string& aFileName) {
  try {
    ReadGrid().SaveToFile(aFileName, ToolCount());
  } catch (const std::exception& e) {
    platform::ReportError(platform::tr("Exception message = ") + e.what());
  }
}

void TfrmTools::SaveDefinition() {
  const QString name = AskSaveFileName();
  if (name.isEmpty()) {
    return;
  }
  if (QFileInfo::exists(name) &&
      !Question(DTr("Datei existiert bereits"),
                DTr("Eine Datei mit diesem Namen existiert bereits. Soll diese überschrieben "
                    "werden?"))) {
    return;
  }
  SaveToFile(name.toStdString());
}

void TfrmTools::OpenDefinition() {
  const QString name = AskOpenFileName();
  if (name.isEmpty()) {
    return;
  }
  // The file is read into a copy, so the table keeps the operator's entries when reading fails.
  TToolTableGrid grid = ReadGrid();
  try {
    grid.OpenFromFile(name.toStdString(), ToolCount());
  } catch (const std::exception& e) {
    platform::ReportError(platform::tr("Exception message = ") + e.what());
    return;
  }
  ShowGrid(grid);
}

void TfrmTools::ImportDefinition() {
  if (!PreviewFactory) {
    return;
  }
  const QString name = AskImportFileName();
  if (name.isEmpty()) {
    return;
  }
  const std::unique_ptr<ToolHeaderPreview> preview = PreviewFactory();
  // A result above zero counts as a failure. It is noted in the memo instead of going to
  // ReportError, and the table stays as it was.
  if (preview->OpenTools(name.toStdString()) > 0) {
    Memo1->appendPlainText(DTr("Failure on reading Tool definition"));
    return;
  }
  if (preview->ShowModalAccepted()) {
    TToolTableGrid grid = ReadGrid();
    grid.TakePreview(*preview, ToolCount());
    ShowGrid(grid);
  }
}

void TfrmTools::WriteBackAndClose() {
  if (mCncParams == nullptr || mCncParams->ToolList() == nullptr) {
    platform::ReportError(platform::tr("Tool list not assigned"));
    return;
  }
  // A result here means a rejected cell, given by row, column and message; an empty one means the
  // list took the values.
  const auto bad = ReadGrid().WriteBack(*mCncParams->ToolList());
  if (bad) {
    // No tool was changed: the operator mends the cell and tries again.
    ToolStringGrid->setCurrentCell(bad->row, bad->col);
    platform::ReportError(bad->message);
    return;
  }
  // Set before accept() ends the dialog, since the main window decides by this text whether to
  // keep the changes.
  btnResult = platform::tr("Save and close");
  accept();
}

}  // namespace nelvo::panels
