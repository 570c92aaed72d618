#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "panels/WebAddress.h"
#include "panels/ui/LinkLabel.h"

namespace nelvo::panels {

// The about box: product name and version from the program's version block;
// the main window replaces the five firmware texts with the board's data.
class TdlgInfo : public QDialog {
  Q_OBJECT
public:
  explicit TdlgInfo(QWidget* parent = nullptr, ProcessStarter start = platform::StartProcess);

  QLabel* Image1;
  TLinkLabel* lblProgramName;
  QLabel* lblVersion;
  QLabel* lblDescription;
  QLabel* lblFirmwareName;
  QLabel* lblFirmwareVersion;
  QLabel* lblCompilation;
  QLabel* lblHardwareVersion;
  QLabel* lblCpuName;
  TLinkLabel* Label6;
  QPushButton* Button1;
};

// The program's picture where a dialog shows one: the product name on a
// framed panel.
QLabel* MakeProductPicture(const QString& text, QWidget* parent, QSize size);

}  // namespace nelvo::panels
