#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "machine/controller/OverrideThrottle.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;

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
  explicit TfrmVeskoMonitor(const platform::Clock& clock, QWidget* parent = nullptr);

  void SetController(VeskoController* controller) { mVeskoController = controller; }
  void Timer1Timer();

  std::array<QLabel*, 4> lblAxes{};
  std::array<QLabel*, 4> lblVel{};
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
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button8 = nullptr;
  TXYPlot* sp_XYPlot1 = nullptr;

private:
  QWidget* BuildStatus();
  QWidget* BuildButtons();
  void Memo(const std::string& line);
  void Queue(int program);

  const platform::Clock& mClock;
  VeskoController* mVeskoController = nullptr;
  std::array<std::optional<double>, 4> mPositions{};
  std::optional<int32_t> mProgramNo;
  uint64_t tStart = 0;
  TOverrideThrottle mSpeedChanges;
};

}  // namespace nelvo::machine
