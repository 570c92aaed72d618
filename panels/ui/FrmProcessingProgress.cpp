/*
 * Lays out a fixed-size progress window with three percent gauges, two message labels, a check box
 * and an abort button. The caller sets mState first and then calls SetProgress, which reads it to
 * choose the gauge colour. The abort button ends the dialog with mrCancel, and that result stays
 * readable afterwards.
 */
#include "panels/ui/FrmProcessingProgress.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "panels/ModalResult.h"
#include "panels/ui/WindowPlacement.h"

namespace nelvo::panels {

namespace {

QLabel* Sunken(QLabel* label) {
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

QProgressBar* Gauge(QWidget* parent, int y) {
  auto* bar = new QProgressBar(parent);
  bar->setGeometry(16, y, 367, 20);
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

}  // namespace

// CustomizeWindowHint with the title hint alone gives a title bar without a close button.
TfrmProcessingProgress::TfrmProcessingProgress(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName("frmProcessingProgress");
  setWindowTitle(Tr("Process G-Code"));
  setFixedSize(399, 320);
  Label1 = new QLabel(Tr("Process G-Code"), this);
  Label1->setGeometry(16, 12, 300, 18);
  pBLineProcessing = Gauge(this, 34);
  // The bar needs no text of its own because lblProgress writes the percentage below it.
  pBLineProcessing->setTextVisible(false);
  lblProgress = new QLabel(this);
  lblProgress->setGeometry(16, 58, 100, 18);
  Label2 = new QLabel(Tr("Process path calculation"), this);
  Label2->setGeometry(16, 84, 300, 18);
  pbPathCalculation = Gauge(this, 106);
  Label3 = new QLabel(Tr("Perform post processing"), this);
  Label3->setGeometry(16, 136, 300, 18);
  pbLookAhead = Gauge(this, 158);
  lblWarnings = Sunken(new QLabel(Tr("Messages: "), this));
  lblWarnings->setGeometry(16, 192, 367, 20);
  lblErrors = Sunken(new QLabel(Tr("Messages: "), this));
  lblErrors->setGeometry(16, 218, 367, 20);
  chkCloseAfterProcessing = new QCheckBox(Tr("Close dialog after processing"), this);
  chkCloseAfterProcessing->setGeometry(16, 250, 367, 20);
  btnAbortClose = new QPushButton(Tr("Abort processing"), this);
  btnAbortClose->setGeometry(243, 282, 140, 26);
  connect(btnAbortClose, &QPushButton::clicked, this, [this] { btnAbortCloseClick(); });
  CenterOnScreen(*this);
}

void TfrmProcessingProgress::SetProgress(int Value) {
  // Stays invalid when mState is outside 0 to 3, and the gauge then keeps the colour it had.
  QColor colour;
  switch (mState) {
    case 0: colour = QColor(0, 0x80, 0); break;
    case 1: colour = QColor(0, 0, 0xFF); break;
    case 2: colour = QColor(0xFF, 0, 0); break;
    case 3: colour = QColor(0, 0xFF, 0); break;
    default: break;
  }
  if (colour.isValid()) {
    QPalette palette = pbPathCalculation->palette();
    palette.setColor(QPalette::Highlight, colour);
    pbPathCalculation->setPalette(palette);
  }
  // With mState 1 and Value 40 the path gauge turns blue, while the line bar and the label show
  // 40%; the path gauge's own value is not touched. The bar ignores a Value outside 0 to 100, but
  // the label still prints it.
  pBLineProcessing->setValue(Value);
  lblProgress->setText(QString::number(Value) + "%");
}

void TfrmProcessingProgress::btnAbortCloseClick() { done(mrCancel); }

}  // namespace nelvo::panels
