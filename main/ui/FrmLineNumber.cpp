/*
 * Builds a small fixed-size dialog with one number field and hands that number in and out. Ok and
 * Cancel only end the dialog with accept or reject, so the caller checks the result and then reads
 * the number, which lives in the field alone.
 */
#include "main/ui/FrmLineNumber.h"

#include <QLabel>
#include <QPushButton>

#include "panels/ui/controls/LongEdit.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {
QString t(const char* text) {
  return QString::fromStdString(platform::tr(text));
}
}  // namespace

TfrmLineNumber::TfrmLineNumber(QWidget* parent) : QDialog(parent) {
  setObjectName("frmLineNumber");
  setWindowTitle(t("Start on program line"));
  setFixedSize(240, 137);
  auto* label = new QLabel(t("Line number:"), this);
  label->setGeometry(16, 16, 120, 17);
  edLineNumber_ = new panels::TLongEdit(this);
  edLineNumber_->setObjectName("edLineNumber");
  edLineNumber_->SetMinValue(0);
  edLineNumber_->SetMaxValue(kMaxLine);
  edLineNumber_->SetValue(0);
  // The limit is written out by hand here, so a change of kMaxLine has to be repeated in this
  // text.
  edLineNumber_->setToolTip("0..50000000");
  edLineNumber_->setGeometry(16, 40, 208, 24);
  auto* ok = new QPushButton(t("Ok"), this);
  ok->setObjectName("btnOk");
  ok->setGeometry(16, 92, 96, 28);
  ok->setDefault(true);
  auto* cancel = new QPushButton(t("Cancel"), this);
  cancel->setObjectName("btnCancel");
  cancel->setGeometry(128, 92, 96, 28);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the field as it stands; Cancel does not put the earlier number back.
int32_t TfrmLineNumber::LineNumber() {
  return edLineNumber_->Value();
}

void TfrmLineNumber::SetLineNumber(int32_t line) {
  edLineNumber_->SetValue(line);
}

}  // namespace nelvo::main
