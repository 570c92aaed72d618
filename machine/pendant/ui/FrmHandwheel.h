#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "machine/pendant/HandWheelDriver.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QTimer;

namespace nelvo::panels {
class TKnob;
class TmButton;
}  // namespace nelvo::panels

namespace nelvo::machine {

class TfrmNHWWheelParams;

// "Nelvo Handwheel test and configuration program": a driver of its own on
// the pendant, its potentiometers, keys and raw replies, its LEDs, the port
// and the parameter dialog.
class TfrmHandwheel : public QWidget {
public:
  using TPortChooser = std::function<std::optional<std::string>(const std::string& current)>;

  TfrmHandwheel(platform::TimerScheduler& scheduler, platform::Clock& clock,
                THandWheelTimeouts timeouts, std::string appDataDir, QWidget* parent = nullptr);
  ~TfrmHandwheel() override;

  THandWheelDriver& HWD() { return *mHWD; }
  TfrmNHWWheelParams& ParamsDialog() { return *frmNHWWheelParams; }
  void SetPortChooser(TPortChooser chooser) { mChooser = std::move(chooser); }
  // Replaces the about box's opener of the maker's web page.
  void SetOpenWebAddress(std::function<void()> open) { mOpenWeb = std::move(open); }
  // Runs the parameter dialog modally; tests put a stand-in here.
  void SetShowParams(std::function<void()> show) { mShowParams = std::move(show); }

  void ConnectClick();
  void WheelParametrizationClick();
  void RS232SettingsClick();

  // The main window calls these around showing the window; the window
  // connects only on "Connect", so they do nothing.
  void Connect() {}
  void DisConnect() {}
  void UpdateTimerInfo() {}
  // Left over from the timing tests; the window has no such controls now.
  void Timer2Timer() {}
  void btnClearClick() {}
  void edTimerIntervallChange() {}

  // Service operations of the window that no control reaches.
  // The potentiometers of the driver's last state.
  void GetState();
  void GetCpu();
  void GetFirmware();
  void btnCloseClick() { close(); }
  // The driver's settings to its own file.
  void Button1Click() { mHWD->WriteIniFile(); }
  void btnTimerClick();
  void ledWheelLockChange() { mHWD->SetLed(uint8_t{2}, uint8_t{1}); }
  // Unlocks a locked wheel, locks an unlocked one.
  void ledWheelLockDblClick();

  QLabel* lblSpeedValue = nullptr;
  QLabel* lblFeedValue = nullptr;
  QLabel* lblKeyValue = nullptr;
  QLabel* lblFreeCPU = nullptr;
  QLineEdit* edInfo = nullptr;
  QLineEdit* lblFirmwareversion = nullptr;
  QLineEdit* lblCompilationDate = nullptr;
  QLineEdit* lblHardwareVersion = nullptr;
  panels::TKnob* knFeed = nullptr;
  panels::TKnob* knSpeed = nullptr;
  std::array<panels::TmButton*, 12> mLeds{};  // mBtnD2, S15b, S15a, S15c, S16..S22, S23
  QPlainTextEdit* meKeys = nullptr;
  QStatusBar* statusBar = nullptr;
  QAction* mnuConnect = nullptr;
  QAction* mnuParams = nullptr;
  QAction* mnuRS232 = nullptr;
  QAction* mnuAbout = nullptr;

private:
  void BuildMenus(QWidget* menuHolder);
  QWidget* BuildPanel();
  QWidget* BuildLeds();
  void BindDriver();
  void Memo(const std::string& line);
  void Disconnect();

  std::string mSettingsFile;
  std::unique_ptr<THandWheelDriver> mHWD;
  TfrmNHWWheelParams* frmNHWWheelParams = nullptr;
  QTimer* Timer1 = nullptr;
  TPortChooser mChooser;
  std::function<void()> mOpenWeb;
  std::function<void()> mShowParams;
};

}  // namespace nelvo::machine
