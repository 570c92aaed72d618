#pragma once

#include <QDialog>

#include "panels/WebAddress.h"

class QLabel;
class QPushButton;

namespace nelvo::panels {
class TLinkLabel;
}

namespace nelvo::main {

// "About NelvoDesk": the splash window, borderless over a drawn picture,
// with the program's version texts and the product's web address.
class TfrmAbout final : public QDialog {
public:
  static constexpr int kClientWidth = 544;
  static constexpr int kClientHeight = 398;

  explicit TfrmAbout(QWidget* parent = nullptr,
                     panels::ProcessStarter start = platform::StartProcess);

  // Modal; true when closed with OK ("Close").
  bool Execute();

  QLabel* lblProductName = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblCopyRight = nullptr;
  QLabel* lblComments = nullptr;
  panels::TLinkLabel* lblLink = nullptr;
  QPushButton* btnClose = nullptr;

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace nelvo::main
