#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "machine/controller/OverrideThrottle.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTimer;

namespace nelvo::core {
class TCVector;
}
namespace nelvo::platform {
class Clock;
}

namespace nelvo::machine {

class TXYPlot;
class VeskoController;

// "NELVO Vesko Motion Control Monitor": the developer's panel of the Vesko
// board. The main window's status handler calls Timer1Timer while it shows.
class TfrmVeskoMonitor : public QWidget {
public:
  explicit TfrmVeskoMonitor(platform::Clock& clock, QWidget* parent = nullptr);

  void SetController(VeskoController* controller) { mVeskoController = controller; }
  void Timer1Timer();

  // Handlers for the driver's events, for whoever binds them.
  void ControllerConnected();
  void ControllerError(int ErrorCode, const std::string& Msg);
  void VeskoController1Error();
  void ManualCursorEvent(const core::TCVector& vOld, const core::TCVector& vNew, double t);
  void Motion(double a, double t, double StepResolution);

  std::array<QLabel*, 4> lblAxes{};
  std::array<QLabel*, 4> lblVel{};
  std::array<QLabel*, 3> lblvKey{};
  // Shown with their design texts; no status field feeds them.
  QLabel* lblU = nullptr;
  QLabel* lblV = nullptr;
  QLabel* lblvB = nullptr;
  QLabel* lblvc = nullptr;
  QLabel* lblDigitalOutputs = nullptr;
  QLabel* lblDigitalInputs = nullptr;
  QLabel* lblSpeed = nullptr;
  QLabel* lblProgramNumber = nullptr;
  QLabel* lblSpeedFactor = nullptr;
  QLabel* lblFeedFactor = nullptr;
  QLabel* lblFreeBuffer = nullptr;
  QLineEdit* edProcessingState = nullptr;
  QProgressBar* pbBufffer = nullptr;
  QPlainTextEdit* meInfo = nullptr;
  QCheckBox* chkEnableMonitor = nullptr;
  QScrollBar* sbFeedRate = nullptr;
  QScrollBar* sbSpeedRate = nullptr;
  QLineEdit* edDigitalOutValue = nullptr;
  QPushButton* btnSetDigitalOut = nullptr;
  QLineEdit* edProgramNo = nullptr;
  QPushButton* btnSetProramNo = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button8 = nullptr;
  QCheckBox* chkRun = nullptr;
  QCheckBox* chkAuto = nullptr;
  QCheckBox* chkEnableManualFeed = nullptr;
  // The push button or check box of that control name; nullptr for none.
  QPushButton* Button(const char* name) const;
  QCheckBox* Switch(const char* name) const;
  TXYPlot* sp_XYPlot1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  // The refresh comes from the driver's status handling, so Timer1 stays
  // off; TmrAuto runs and has nothing to do.
  QTimer* Timer1 = nullptr;
  QTimer* TmrAuto = nullptr;

private:
  QWidget* BuildStatus();
  QWidget* BuildAxes();
  void BuildTimers();
  QWidget* BuildButtons();
  void BuildMenu();
  void Memo(const std::string& line);
  // Runs the action on the driver set; what it raises is reported once.
  void Act(const std::function<void(VeskoController&)>& action);

  platform::Clock& mClock;
  VeskoController* mVeskoController = nullptr;
  std::array<std::optional<double>, 4> mPositions{};
  std::optional<int32_t> mProgramNo;
  uint64_t tStart = 0;
  TOverrideThrottle mSpeedChanges;
};

}  // namespace nelvo::machine
