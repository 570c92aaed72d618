/*
 * Builds a stay-on-top tool window around an unwrapped text log that has both scroll bars in view.
 * The constructor creates the widgets and centres the window, each showing rewinds the log to its
 * start, and the Close button empties the log before it ends the dialog with mrCancel.
 */
#include "panels/ui/FrmCamResult.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "panels/ModalResult.h"
#include "panels/ui/WindowPlacement.h"

namespace nelvo::panels {

TFrmCamResult::TFrmCamResult(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("FrmCamResult");
  setWindowTitle(Tr("CAM processing information "));
  resize(691, 540);
  auto* layout = new QVBoxLayout(this);
  meInfo = new QPlainTextEdit(this);
  meInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  meInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  meInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(meInfo);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  Button1 = new QPushButton(Tr("Close"), this);
  bottom->addWidget(Button1);
  layout->addLayout(bottom);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  CenterOnScreen(*this);
}

void TFrmCamResult::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  meInfo->moveCursor(QTextCursor::Start);
  meInfo->horizontalScrollBar()->setValue(meInfo->horizontalScrollBar()->minimum());
  meInfo->verticalScrollBar()->setValue(meInfo->verticalScrollBar()->minimum());
}

void TFrmCamResult::Button1Click() {
  // Escape and the title bar close the window without passing here, so they leave the text in
  // meInfo as it is.
  meInfo->clear();
  done(mrCancel);
}

}  // namespace nelvo::panels
