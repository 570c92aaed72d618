#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nelvo::main {

// The simulation button's images in the window's second image list.
inline constexpr int kSimulationOffImage = 2;
inline constexpr int kSimulationOnImage = 3;

// The three presentations of the machine control panel.
enum class TPanelMode { Disconnected, Manual, Automatic };

// The screen side of connecting and of the window's modes: the panel's
// state, caption, buttons and lamps, the progress bars, the status bar, the
// debug window and the message window. Every operation of the base does
// nothing, so a test overrides only what it watches.
class ModesPort {
public:
  virtual ~ModesPort() = default;

  virtual void SetPanelMode(TPanelMode /*mode*/) {}
  virtual void SetModeCaption(const std::string& /*caption*/) {}
  // Index into the window's second image list.
  virtual void SetConnectImage(int /*index*/) {}
  // The simulation, tool, R0 and M00 buttons.
  virtual void EnableMachineButtons() {}
  // Lamp by its name ("Spindle"), state 1 on, 2 off, 3 not yet known.
  virtual void SetLamp(const std::string& /*lamp*/, int /*state*/) {}
  virtual void SetFastFeedbackEnabled(bool /*enabled*/) {}
  // InfoMode on the panel's animation button.
  virtual void SetFastFeedbackState(uint8_t /*state*/) {}
  virtual void SetLineBarEnabled(bool /*enabled*/) {}
  virtual void SetProgramBarEnabled(bool /*enabled*/) {}
  virtual void ResetProgressBars() {}
  virtual void SetStatusPanel(int /*index*/, const std::string& /*text*/) {}
  // A line in the debug window, when it exists.
  virtual void Debug(const std::string& /*line*/) {}
  virtual void Beep() {}
  virtual void PauseStopwatch() {}
  // TdlgMessage, modal.
  virtual void ShowMessage(const std::vector<std::string>& /*lines*/) {}
  // The status read-outs: speed and feed ("00000"), run caption, buffer bar.
  virtual void SetSpeedText(const std::string& /*text*/) {}
  virtual void SetFeedText(const std::string& /*text*/) {}
  virtual void SetRunCaption(const std::string& /*caption*/) {}
  // Index into the window's second image list.
  virtual void SetSimulationImage(int /*index*/) {}
  virtual void SetBufferBar(int /*percent*/) {}
  virtual void StopStopwatch() {}
  virtual void RunStopwatch() {}
  // The preview's spindle model takes the tool length as its height.
  virtual void SetSpindleHeight(double /*height*/) {}
  // dlgMessageLine: shown for ms, or until closed when ms is 0.
  virtual void ShowMessageLine(const std::string& /*text*/, uint32_t /*ms*/) {}
  // The sound file beside the program, not waited for.
  virtual void PlaySound(const std::string& /*file*/) {}
};

}  // namespace nelvo::main
