#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <string>

namespace nelvo::panels {

// The picture of the connected board; the main window sets DeviceID.
class TdlgController : public QDialog {
  Q_OBJECT
public:
  explicit TdlgController(QWidget* parent = nullptr);

  const std::string& DeviceID() const { return mDeviceID; }
  // "AF" is the Vesko board, anything else the ARM7 board.
  void mSetDeviceID(const std::string& value);

  QLabel* Image1;
  QLabel* Image2;
  QPushButton* btnClose;

private:
  std::string mDeviceID = "LPC";
};

}  // namespace nelvo::panels
