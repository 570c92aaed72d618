/*
 * Declares a dialog that lists keys and opens a web address through a starter the caller can
 * replace.
 */
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "panels/WebAddress.h"
#include "panels/ui/LinkLabel.h"

namespace nelvo::panels {

// The read-out of the keyboard's machine keys.
class TDlgHotkeys : public QDialog {
  Q_OBJECT
public:
  explicit TDlgHotkeys(QWidget* parent = nullptr, ProcessStarter start = platform::StartProcess);

  static QStringList HotkeyLines();

  // Owned by the dialog; callers must not delete them.
  QPlainTextEdit* Memo1;
  TLinkLabel* Label6;
  QPushButton* Button1;
};

}  // namespace nelvo::panels
