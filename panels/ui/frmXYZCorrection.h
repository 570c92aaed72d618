#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

namespace nelvo::panels {

// The work-offset correction: the main window sets the axis letter and reads
// the edit when DlgResult is "OK".
class TfrmXYZCorrection : public QDialog {
  Q_OBJECT
public:
  explicit TfrmXYZCorrection(QWidget* parent = nullptr);

  int WorkPieceNumber() const { return cbWorkPieceNumber->currentIndex(); }
  void SetWorkPieceNumber(int index) { cbWorkPieceNumber->setCurrentIndex(index); }

  std::string DlgResult = "Cancel";
  QLabel* lblCorrectionCoordinate;
  QLineEdit* edCorrectionFactor;
  QComboBox* cbWorkPieceNumber;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Finish(const char* result);
};

}  // namespace nelvo::panels
