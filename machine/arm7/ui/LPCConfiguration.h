#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "machine/arm7/LPCConfigurationDialog.h"
#include "machine/arm7/LpcConfigurationForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace nelvo::machine::ui {
class TManualFeedProfile;
}

namespace nelvo::machine {

// "NELVO hardware configuration": the ARM7 board's machine settings. The
// driver owns it, fills it before showing it modally and gets the values
// back on "Update Controller".
class TfrmLPCConfiguration : public QDialog, public TLPCConfigurationDialog {
public:
  using Edits = std::array<QLineEdit*, 4>;

  explicit TfrmLPCConfiguration(QWidget* parent = nullptr);

  void Fill(TLPCController& controller) override;
  void Show() override;
  void Hide() override;

  void SetApplicationTimeOut(int ms);
  int ApplicationTimeout() const { return mForm.applicationTimeout; }
  void SetDefaultValues();
  // The form's values as the controls hold them now.
  TLpcConfigurationForm Form();

  Edits edA1{}, edA2{}, edVMin{}, edVMax{}, edResolution{}, edNum{}, edDenom{};
  QLineEdit* edMaxFeed = nullptr;
  QLineEdit* eda1 = nullptr;
  QLineEdit* eda2 = nullptr;
  QLineEdit* edG00Feed = nullptr;
  QLineEdit* edMaxSpindleSpeed = nullptr;
  QLineEdit* edSpeedOverride = nullptr;
  QLineEdit* edFeedRatedvdtUp = nullptr;
  QLineEdit* edFeedRatedvdtDn = nullptr;
  QLineEdit* edFeedRateTSample = nullptr;
  QCheckBox* chkEnableActiveHigh = nullptr;
  ui::TManualFeedProfile* Image2 = nullptr;  // the manual-feed speed profile
  QCheckBox* chkPauseOnApplicationTimeout = nullptr;
  QScrollBar* sbApplicationTimeout = nullptr;
  QScrollBar* sbCursortimeout = nullptr;
  QLabel* lblApplicationTimeout = nullptr;
  QLabel* lblCursorTimeout = nullptr;
  QPushButton* btnUpdateController = nullptr;
  QPushButton* btnSetDefaultValues = nullptr;
  QPushButton* btnClose = nullptr;

private:
  QWidget* BuildManualGroup();
  QWidget* BuildResolutionGroup();
  QWidget* BuildAutomaticGroup();
  QWidget* BuildSpindleGroup();
  QWidget* BuildFeedRateGroup();
  QWidget* BuildHardwareGroup();
  QWidget* BuildTimeoutGroup();
  void Show(const TLpcConfigurationForm& form);
  void GearChanged();
  void btnUpdateControllerClick();

  TLPCController* mController = nullptr;
  TLpcConfigurationForm mForm;
  bool mShowing = false;  // the controls are being set, not typed into
};

// The dialog the ARM7 driver shows, without a Qt parent.
std::unique_ptr<TLPCConfigurationDialog> MakeLPCConfigurationDialog();

}  // namespace nelvo::machine
