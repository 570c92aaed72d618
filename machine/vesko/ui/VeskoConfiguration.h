#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "machine/vesko/VeskoConfigurationDialog.h"
#include "machine/vesko/VeskoConfigurationForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace nelvo::machine::ui {
class TManualFeedProfile;
}

namespace nelvo::panels {
class TFloatEdit;
class TLongEdit;
}  // namespace nelvo::panels

namespace nelvo::machine {

// "NELVO Vesko hardware configuration": modeless and on top; its values go
// to the driver on "Update Controller" and whenever it loses activation.
class TfrmVeskoConfiguration : public QDialog, public TVeskoConfigurationDialog {
public:
  using Edits = std::array<QLineEdit*, 4>;

  explicit TfrmVeskoConfiguration(VeskoController& controller, QWidget* parent = nullptr);

  int Show() override;
  int Hide() override;
  int Update() override;

  void SetApplicationTimeOut(int ms);
  int ApplicationTimeout() const { return mForm.applicationTimeout; }
  void SetDefaultValues();
  TVeskoConfigurationForm Form();

  Edits edA1{}, edA2{}, edVMin{}, edVMax{}, edResolution{};
  QLineEdit* edMaxSpindleSpeed = nullptr;
  QLineEdit* edMaxFeed = nullptr;
  panels::TFloatEdit* eda1 = nullptr;
  panels::TFloatEdit* eda2 = nullptr;
  panels::TFloatEdit* edG00Feed = nullptr;
  QCheckBox* chkEnableActiveHigh = nullptr;
  ui::TManualFeedProfile* Image2 = nullptr;  // the manual-feed speed profile
  QCheckBox* chkImaxActiveHigh = nullptr;
  QScrollBar* sbApplicationTimeout = nullptr;
  QScrollBar* sbTSampleFeed = nullptr;
  QLabel* lblApplicationTimeout = nullptr;
  QLabel* lblCursorTimeout = nullptr;
  panels::TLongEdit* edFeedRatedvdtUp = nullptr;
  panels::TLongEdit* edFeedRatedvdtDn = nullptr;
  panels::TLongEdit* edFeedRateTSample = nullptr;
  panels::TLongEdit* edCursorUpdate = nullptr;
  QPushButton* btnUpdateController = nullptr;
  QPushButton* btnSetDefaultValues = nullptr;
  QPushButton* btnClose = nullptr;

protected:
  bool event(QEvent* event) override;

private:
  QWidget* BuildManualGroup();
  QWidget* BuildMachineGroup();
  QWidget* BuildAutomaticGroup();
  QWidget* BuildHardwareGroup();
  QWidget* BuildTimeoutGroup();
  QWidget* BuildFeedRateGroup();
  void Show(const TVeskoConfigurationForm& form);
  void btnUpdateControllerClick();

  VeskoController& mController;
  TVeskoConfigurationForm mForm;
  bool mBound = false;     // Update has run: the apply reaches the driver
  bool mApplying = false;  // a report's message box deactivates us meanwhile
};

// The dialog the Vesko driver shows, without a Qt parent.
std::unique_ptr<TVeskoConfigurationDialog> MakeVeskoConfigurationDialog(
    VeskoController& controller);

}  // namespace nelvo::machine
