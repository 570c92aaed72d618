#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace nelvo::core {
class TVersionInfo;
}

namespace nelvo::main {

// "About NelvoDesk": the product's picture with its name, version,
// copyright and comments from the version block. Without its Close button
// it is the splash the program block shows while the windows are made.
class TfrmAbout final : public QDialog {
public:
  static constexpr int kClientWidth = 544;
  static constexpr int kClientHeight = 398;

  explicit TfrmAbout(QWidget* parent = nullptr);
  TfrmAbout(const core::TVersionInfo& version, QWidget* parent);

  // Modal; true when it was closed with OK, as Close does.
  bool Execute();

  QLabel* lblProductName = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblCopyRight = nullptr;
  QLabel* lblComments = nullptr;
  QLabel* lblLink = nullptr;
  QPushButton* btnClose = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace nelvo::main
