/*
 * Builds a frameless, slightly transparent window around the product picture, kept above other
 * windows; RunModal starts the timer and shows the window, returning without waiting for it to
 * close.
 */
#include "panels/ui/frmStartup.h"

#include <QVBoxLayout>

#include "panels/ui/dlgInfo.h"

namespace nelvo::panels {

TfrmStartup::TfrmStartup(QWidget* parent) : QDialog(parent), TmrFadeout(new QTimer(this)) {
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog);
  setWindowOpacity(0.9);
  (new QVBoxLayout(this))->addWidget(MakeProductPicture("NELVO CNC", this, QSize(400, 240)));
}

void TfrmStartup::RunModal() {
  TmrFadeout->start();
  Timeout = 6;
  show();
}

}  // namespace nelvo::panels
