#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "machine/arm7/LpcMonitorModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTimer;

namespace nelvo::platform {
class Clock;
}

namespace nelvo::machine {

// The developer's panel of the ARM7 board: status as the driver decodes it
// and buttons that send single commands. Every command goes through the
// driver, under the link lock its keep-alive shares.
class TfrmLpcMonitor : public QWidget {
public:
  explicit TfrmLpcMonitor(const platform::Clock& clock, QWidget* parent = nullptr);

  void SetController(TLPCController* controller) { mTLpcController = controller; }
  // The display refresh; shows only what changed since the last one.
  void Timer1Timer();

  // Reports of the driver's events; nothing binds them.
  void ControllerConnected();
  void ControllerError(int code);
  void TLPCController1Error();
  void CursorEvent() {}

  std::array<QLabel*, 4> lblAxes{};
  QLabel* lblDigitalInputs = nullptr;
  QLabel* lblDigitalOutputs = nullptr;
  QLabel* lblProgramNumber = nullptr;
  QLabel* lblSpeed = nullptr;
  QLabel* lblFeed = nullptr;
  QLabel* lblSpeedFactor = nullptr;
  QLabel* lblFeedFactor = nullptr;
  QLabel* lblFreeBuffer = nullptr;
  QLineEdit* edProcessingState = nullptr;
  QProgressBar* pbBufffer = nullptr;
  QProgressBar* pgFreeBuffer = nullptr;
  QScrollBar* sbFeedRate = nullptr;
  QScrollBar* sbSpeedRate = nullptr;
  QScrollBar* sbExeTimerInterval = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  std::array<QCheckBox*, 18> chkState{};  // in the order of kLpcStateBoxes
  QCheckBox* chkR0xReached = nullptr;
  QPushButton* btnConnect = nullptr;
  QPushButton* btnMotion = nullptr;
  QPushButton* btnJog = nullptr;
  QPushButton* btnReset = nullptr;
  QCheckBox* chkMode = nullptr;
  QCheckBox* chkRunState = nullptr;
  QCheckBox* chkSpindle = nullptr;
  QCheckBox* chkCoolingSystem = nullptr;

private:
  QWidget* BuildStatus();
  QWidget* BuildStates();
  QWidget* BuildButtons();
  void Memo(const std::string& line);
  void btnConnectClick();
  void Button4Click();

  const platform::Clock& mClock;
  QTimer* Timer1 = nullptr;
  TLPCController* mTLpcController = nullptr;
  // What was shown last, for change detection.
  std::array<std::optional<double>, 4> mPositions{};
  std::optional<uint32_t> mDigitalIn, mDigitalOut, mState;
  std::optional<int32_t> mProgramNo;
  std::optional<double> mFeedFactor;
  TOverrideThrottle mOverrides;
};

}  // namespace nelvo::machine
