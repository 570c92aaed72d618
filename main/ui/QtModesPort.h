#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/ModesPort.h"

class QProgressBar;
class QWidget;

namespace nelvo::panels {
class TMachineControlDisplay;
class TdlgMessageLine;
class TStartStopTimer;
}

namespace nelvo::platform {
class TMemoSink;
}

namespace nelvo::main {

class StatusViewPort;

// The window's modes on the machine control panel, the status bar and the
// message window.
class QtModesPort final : public ModesPort {
public:
  using StatusPanel = std::function<void(int, const std::string&)>;

  QtModesPort(QWidget& owner, panels::TMachineControlDisplay& panel, StatusPanel statusPanel)
      : owner_(owner), panel_(panel), statusPanel_(std::move(statusPanel)) {}

  void SetPanelMode(TPanelMode mode) override;
  void SetLamp(const std::string& lamp, int state) override;
  void SetStatusPanel(int index, const std::string& text) override;
  void Beep() override;
  void ShowMessage(const std::vector<std::string>& lines) override;
  void ShowMessageLine(const std::string& text, uint32_t ms) override;
  void Debug(const std::string& line) override;
  void PlaySound(const std::string& file) override;
  void SetFastFeedbackState(uint8_t state) override;
  void SetSimulationImage(int index) override;
  void SetSpeedText(const std::string& text) override;
  void SetFeedText(const std::string& text) override;
  void SetRunCaption(const std::string& caption) override;
  void SetConnectImage(int index) override;
  void EnableMachineButtons() override;
  void SetFastFeedbackEnabled(bool enabled) override;
  void SetProgramBarEnabled(bool enabled) override;
  void ResetProgressBars() override;
  void SetBufferBar(int percent) override;
  void SetSpindleHeight(double height) override;

  void RunStopwatch() override;
  void PauseStopwatch() override;
  void StopStopwatch() override;

  // The window's job stopwatch.
  void SetStopwatch(panels::TStartStopTimer* stopwatch) { stopwatch_ = stopwatch; }
  // The status bar's program-loading and buffer bars, once they exist.
  void SetStatusBars(QProgressBar* programProgress, QProgressBar* programBuffer) {
    programProgress_ = programProgress;
    programBuffer_ = programBuffer;
  }
  // The preview's spindle model; null while the preview is not there.
  void SetSpindleView(StatusViewPort* view) { spindleView_ = view; }
  // The debug window, once it exists; null takes it away.
  void SetDebugSink(platform::TMemoSink* sink) { debug_ = sink; }

private:
  QWidget& owner_;
  panels::TMachineControlDisplay& panel_;
  StatusPanel statusPanel_;
  // Made on first use, kept for the window's life.
  panels::TdlgMessageLine* messageLine_ = nullptr;
  platform::TMemoSink* debug_ = nullptr;
  panels::TStartStopTimer* stopwatch_ = nullptr;
  QProgressBar* programProgress_ = nullptr;
  QProgressBar* programBuffer_ = nullptr;
  StatusViewPort* spindleView_ = nullptr;
};

}  // namespace nelvo::main
