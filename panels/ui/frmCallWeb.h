#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "panels/WebAddress.h"
#include "panels/ui/LinkLabel.h"

namespace nelvo::panels {

// The notice shown when a documentation file cannot be opened.
class TfrmCallWeb : public QDialog {
  Q_OBJECT
public:
  explicit TfrmCallWeb(QWidget* parent = nullptr, ProcessStarter start = platform::StartProcess);

  QLabel* lblHeader;
  TLinkLabel* lblProgramName;
  QPushButton* Button1;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace nelvo::panels
