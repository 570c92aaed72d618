/*
 * Builds a fixed-size window with a text block that explains how a coordinate without a decimal
 * point is read under the two zero formats. The constructor does all the work, and the Close
 * button ends the dialog through reject.
 */
#include "import/ui/frmHelp.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "import/ui/OptionRows.h"
#include "import/ui/QtText.h"

namespace nelvo::import {

TfrmHelp::TfrmHelp(QWidget* parent) : QDialog(parent) {
  setObjectName("frmHelp");
  setWindowTitle(Tr("Excellon to G-Code-converter help"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(640, 587);
  QPlainTextEdit* memo = NewMemo(this, "Memo1");
  // With format 2:3 the digits 1230 split from the left when trailing zeros are dropped, 12 and
  // 30, giving 12.300; with leading zeros dropped they split from the right, 1 and 230, giving
  // 1.230.
  ShowLines(*memo, {platform::tr("Excellon to G-Code Converter help"), "", "",
                    platform::tr("Examples for data format specifications:"),
                    platform::tr("Assumption: Data format 2:3,  e.g. 12,345"), "",
                    platform::tr("Trailing zeroes supressed:"),
                    platform::tr("X-1230   =>   Output: G01 X-12.300"), "",
                    platform::tr("Leading zeroes supressed:"),
                    platform::tr("X-1230  =>  Output: G01 X-1.230")});
  memo->setEnabled(false);
  memo->setGeometry(8, 8, 624, 530);
  auto* close = new QPushButton(Tr("Close"), this);
  close->setObjectName("btnClose");
  close->setGeometry(640 - 8 - 90, 548, 90, 30);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace nelvo::import
