/*
 * Lays out a fixed-size message window with a framed read-only text and one button that ends it
 * with mrOk.
 */
#include "panels/ui/DlgMessage.h"

#include <QTextEdit>
#include <QPushButton>

#include "panels/ModalResult.h"
#include "panels/ui/WindowPlacement.h"

namespace nelvo::panels {

TdlgMessage::TdlgMessage(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgMessage");
  setWindowTitle(Tr("Info"));
  setFixedSize(313, 214);
  Bevel1 = new QFrame(this);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(8, 8, 297, 158);
  txtField = new QTextEdit(this);
  txtField->setAcceptRichText(false);
  // This is the document's default, so text the caller sets later is centred too.
  txtField->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  txtField->setReadOnly(true);
  txtField->setGeometry(16, 16, 281, 142);
  OKBtn = new QPushButton(Tr("proceed"), this);
  OKBtn->setGeometry(116, 176, 81, 27);
  // Enter presses this button.
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  CenterOnScreen(*this);
}

// Hides the dialog and makes exec() return mrOk.
void TdlgMessage::OKBtnClick() { done(mrOk); }

}  // namespace nelvo::panels
