#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace nelvo::machine::ui {
class THardwarePicture;
}

namespace nelvo::machine {

class THandWheelDriver;

// "About NELVO Handwheel": the versions of the pendant's firmware and
// hardware and of its driver.
class TfrmHandwheelAbout : public QDialog {
public:
  explicit TfrmHandwheelAbout(QWidget* parent = nullptr);

  void SetHWD(THandWheelDriver* driver) { mHWD = driver; }
  // Opens the maker's web page, the compiled-in address unless replaced.
  void SetOpenWebAddress(std::function<void()> open) { mOpenWeb = std::move(open); }
  // The labels from the driver, as the box shows them.
  void Refresh();

  ui::THardwarePicture* Image1 = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblFirmware = nullptr;
  QLabel* lblHardware = nullptr;
  QLabel* lblDriver = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  THandWheelDriver* mHWD = nullptr;
  std::function<void()> mOpenWeb;
};

}  // namespace nelvo::machine
