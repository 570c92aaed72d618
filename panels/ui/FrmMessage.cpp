/*
 * Builds a fixed-size, stay-on-top information window whose text box ignores the keyboard. The
 * caller tells its two buttons apart by the dialog's result: Close gives mrCancel and the setup
 * button gives mrYes.
 */
#include "panels/ui/FrmMessage.h"

#include <QEvent>
#include <QTextEdit>
#include <QPushButton>

#include "panels/ModalResult.h"
#include "panels/ui/WindowPlacement.h"

namespace nelvo::panels {

TfrmMessage::TfrmMessage(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName("frmMessage");
  setWindowTitle(Tr("Information"));
  setFixedSize(360, 243);
  meInfo = new QTextEdit(this);
  meInfo->setAcceptRichText(false);
  meInfo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  meInfo->setGeometry(12, 12, 336, 180);
  meInfo->installEventFilter(this);
  Button1 = new QPushButton(Tr("Close"), this);
  Button1->setGeometry(252, 204, 96, 27);
  btnCommon = new QPushButton(Tr("Execute setup"), this);
  btnCommon->setGeometry(12, 204, 120, 27);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(btnCommon, &QPushButton::clicked, this, [this] { btnCommonClick(); });
  CenterOnScreen(*this);
}

void TfrmMessage::Button1Click() { done(mrCancel); }

void TfrmMessage::btnCommonClick() {
  // Nothing here shows the button again, so a caller that reuses the window must do so to offer
  // the setup once more.
  btnCommon->hide();
  done(mrYes);
}

bool TfrmMessage::eventFilter(QObject* watched, QEvent* event) {
  // The text is for reading: no key moves, edits or deletes in it.
  if (watched == meInfo && (event->type() == QEvent::KeyPress ||
                            event->type() == QEvent::ShortcutOverride)) {
    // An accepted ShortcutOverride keeps the key from firing a shortcut; Qt then delivers it as a
    // KeyPress, which stops here too.
    event->accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace nelvo::panels
