#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace nelvo::panels {

// The progress of one program load. The main window sets the gauges,
// mState and the message counters, and polls modalResult() for the abort.
class TfrmProcessingProgress : public QDialog {
  Q_OBJECT

public:
  explicit TfrmProcessingProgress(QWidget* parent = nullptr);

  // The interpreter's pass: 0 lines, 1 contour offsets, 2 final passes, 3 done.
  int mState = 0;

  // Colours the path gauge by mState, then shows Value on the line bar.
  void SetProgress(int Value);
  // Cancel once "Abort processing" was pressed, else none.
  int modalResult() const { return result(); }
  void btnAbortCloseClick();

  QLabel* Label1 = nullptr;
  QProgressBar* pBLineProcessing = nullptr;
  QLabel* lblProgress = nullptr;
  QLabel* Label2 = nullptr;
  QProgressBar* pbPathCalculation = nullptr;
  QLabel* Label3 = nullptr;
  QProgressBar* pbLookAhead = nullptr;
  QLabel* lblWarnings = nullptr;
  QLabel* lblErrors = nullptr;
  QCheckBox* chkCloseAfterProcessing = nullptr;
  QPushButton* btnAbortClose = nullptr;
};

}  // namespace nelvo::panels
