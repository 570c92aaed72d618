#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "import/DrillHeaderPreview.h"

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace nelvo::import {

// "New tool definition": the tool header of a drill file in an editable
// grid, row 0 the headings. The tool editor makes it, calls OpenTools,
// shows it modally only when that gave 0, and after it closes copies the
// rows when btnResult() is "accept".
class TfrmToolPreview : public QDialog {
  Q_OBJECT
public:
  explicit TfrmToolPreview(QWidget* parent = nullptr);

  // Reads the header into the grid and the memo; never raises. 0 read, 1
  // reading failed after opening, 2 the file could not be opened.
  int32_t OpenTools(const std::string& fileName);

  // Empty, or "accept" after the accept button.
  const std::string& btnResult() const { return mPreview.Result(); }
  // A cell as the operator left it; empty outside the grid, so the caller
  // may read columns 6 to 8.
  std::string Cell(size_t row, size_t column) const;
  // Rows holding tools, from row 1 on.
  size_t ToolCount() const { return mPreview.Grid().ToolCount(); }

  QTableWidget* ToolStringGrid() const { return mGrid; }
  QPlainTextEdit* Memo1() const { return mMemo; }

private:
  void showGrid();
  void cellEdited(int row, int column);

  TDrillHeaderPreview mPreview;
  QTableWidget* mGrid;
  QPlainTextEdit* mMemo;
  bool mFilling = false;
};

}  // namespace nelvo::import
