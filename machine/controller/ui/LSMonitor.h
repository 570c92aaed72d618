/*
 * A Qt page for four axes with a min and a max switch each, hence the arrays of four controls per
 * kind of setting. The owner hands in a controller and a change handler, then calls the Update
 * methods to bring the controls up to date. The class has no Q_OBJECT macro, so it reports changes
 * through a stored std::function and not through a signal of its own.
 */
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "machine/controller/LimitSwitchDefaults.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace nelvo::panels {
class TBSLed;
}

namespace nelvo::machine {

// "Limit switch configuration and monitoring": the eight switches of any
// controller, their states, captures, locks, and the operator's defaults.
// It talks to the board only through the controller's limit-switch setup.
class TfrmLSMonitor : public QWidget {
public:
  using TLimitSwitchConfigChangedEvent = std::function<void(TfrmLSMonitor& sender, uint8_t command,
                                                            const std::string& text, int axis)>;
  using Leds = std::array<panels::TBSLed*, 4>;
  using Checks = std::array<QCheckBox*, 4>;

  explicit TfrmLSMonitor(QWidget* parent = nullptr);

  TNelvoController* AC() const { return mAC; }
  // Only stores the pointer. No control is refreshed here, so a change of controller shows once
  // the Update methods are called.
  void SetAC(TNelvoController* value) { mAC = value; }
  // Holds one handler at a time: a second call replaces the first.
  void SetOnLimitSwitchConfigChanged(TLimitSwitchConfigChangedEvent handler) {
    monLimitSwitchConfigChanged = std::move(handler);
  }

  // Each does nothing for a missing controller.
  void UpdateState(TNelvoController* AC);
  void UpdateCaptured(TNelvoController* AC);
  void UpdateInvert(TNelvoController* AC);
  void UpdateCapture(TNelvoController* AC);
  void UpdateLockNeg(TNelvoController* AC);
  void UpdateLockPos(TNelvoController* AC);
  void UpdateLockedNeg(TNelvoController* AC);
  void UpdateLockedPos(TNelvoController* AC);
  void UpdateCaptureTrigEdge(TNelvoController* AC);
  void UpdateDefaultSettings();
  void UpdateCaptureValue();
  void SetInfo(const QString& text);

  // The controls, for the owner's tests and the page's own handlers.
  QTabWidget* PageControl1 = nullptr;
  QLabel* lblInfo = nullptr;
  // The empty braces make each entry null; without them the raw pointers in a std::array member
  // would start out indeterminate.
  Leds ledMin{}, ledMax{}, ledCapMin{}, ledCapMax{}, ledLockedMinN{}, ledLockedMaxP{};
  Checks chkCaptureMin{}, chkCaptureMax{}, chkCaptureTrigEdgeMin{}, chkCaptureTrigEdgeMax{};
  Checks chkInvertMin{}, chkInvertMax{}, chkLockMinN{}, chkLockMaxP{};
  Checks chkStateMinEnabled{}, chkStateMaxEnabled{};
  std::array<QLineEdit*, 4> edCapturePosition{};
  Checks chkInvertMinDef{}, chkInvertMaxDef{}, chkLockNegMinDef{}, chkLockPosMaxDef{};
  Checks chkCaptureMinDef{}, chkCaptureMaxDef{}, chkCaptureTriggerEdgeMinDef{},
      chkCaptureTriggerEdgeMaxDef{};
  Checks chkEnableMin{}, chkEnableMax{};
  QPushButton* btnApply = nullptr;

private:
  QWidget* BuildMonitorPage();
  QWidget* BuildDefaultPage();
  void ShowInvertAndLockDefaults();
  void CopyEnableBoxes();
  void LockNegClicked(int axis);
  void btnApplyClick();
  TLimitSwitchDefaults DefaultPage() const;
  // Qt calls this only for objects that had this widget installed as their event filter; returning
  // true keeps the event from its target.
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Not owned: no destructor deletes it, so the controller must outlive its use here or be cleared
  // with SetAC(nullptr).
  TNelvoController* mAC = nullptr;
  TLimitSwitchConfigChangedEvent monLimitSwitchConfigChanged;
};

}  // namespace nelvo::machine
