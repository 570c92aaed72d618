/*
 * Fills a dialog with a fixed list of key descriptions, a web link and a close button, stacked in
 * one column. The text only describes the keys; no key is handled here.
 */
#include "panels/ui/DlgHotkeys.h"

#include <QLabel>
#include <QVBoxLayout>

#include "panels/ui/DialogTr.h"

namespace nelvo::panels {

// Static, so the lines can be read without creating a dialog. Empty entries become blank lines in
// the memo.
QStringList TDlgHotkeys::HotkeyLines() {
  return {"Please note, movement with the cursor is only available in manual mode and",
          "if windows cursor is in the right textbox below.",
          "",
          "ESC: Emergency stopp",
          "",
          "CURSOR RIGHT: move spindle to +X position",
          "CURSOR LEFT: move spindle to -X position",
          "CURSOR UP: move spindle to +Y position",
          "CURSOR DOWN: move spindle to -Y position",
          "F1:  move  spindle to -Z position",
          "F2:  move  spindle to +Z position",
          "j: move spindle +A-axis",
          "k: move spindle +A-axis",
          "",
          "x,y decrease, increase steps for Jog-Mode",
          "HOME: enable / disable Jog-mode (preliminary)",
          "",
          "F3: Feed up",
          "F4: Feed down",
          "F5: Zoom all",
          "PAGE UP: Spindle speed up",
          "PAGE DOWN: Spindle speed down"};
}

// The widgets are created with this dialog as parent, so Qt deletes them with it and the public
// pointers are valid only as long as the dialog lives.
TDlgHotkeys::TDlgHotkeys(QWidget* parent, ProcessStarter start)
    : QDialog(parent),
      Memo1(new QPlainTextEdit(this)),
      Label6(new TLinkLabel(QString::fromUtf8(kNelvoWebUrl), this, false)),
      Button1(new QPushButton(DTr("Close"), this)) {
  setWindowTitle(DTr("Hotkeys"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(DTr("Hotkeys for NELVO:"), this));
  column->addWidget(Memo1);
  column->addWidget(Label6);
  column->addWidget(Button1, 0, Qt::AlignRight);
  Memo1->setReadOnly(true);
  Memo1->setPlainText(HotkeyLines().join('\n'));
  resize(540, 440);
  // The starter is captured by copy, because the parameter is gone by the time the link is
  // clicked.
  Label6->OnClick = [start] { OpenWebAddress(kNelvoWebUrl, start); };
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace nelvo::panels
