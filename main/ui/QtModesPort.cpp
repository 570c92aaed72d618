/*
 * Turns the mode logic's requests into calls on the control panel, the status bar, the message
 * windows and the sound player. The panel and the owner window are references and must outlive
 * this object. The stopwatch, bars, debug sink and spindle view are plain pointers set later and
 * not owned, so calls that need one are silently dropped while it is null.
 */
#include "main/ui/QtModesPort.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QString>
#include <QTextEdit>
#include <QToolButton>

#include "main/SoundPlayer.h"
#include "main/StatusViewPort.h"
#include "panels/StartStopTimer.h"
#include "panels/ui/DlgMessage.h"
#include "panels/ui/DlgMessageLine.h"
#include "panels/ui/MachineControlDisplay.h"
#include "platform/MemoSink.h"
#include "platform/NativePath.h"

namespace nelvo::main {

void QtModesPort::SetPanelMode(TPanelMode mode) {
  switch (mode) {
    case TPanelMode::Disconnected:
      panel_.SetDisconnected();
      break;
    case TPanelMode::Manual:
      panel_.SetManualMode();
      break;
    case TPanelMode::Automatic:
      panel_.SetAutomaticMode();
      break;
  }
}

void QtModesPort::SetLamp(const std::string& lamp, int state) {
  // Only the low eight bits reach the panel, so a state has to lie in 0 to 255; 256 would arrive
  // as 0.
  const auto s = static_cast<uint8_t>(state);
  // "Spindle" drives both direction lamps at once, while "M03" and "M04" set one and leave the
  // other alone. A name that is not in this chain is ignored.
  if (lamp == "Spindle") {
    panel_.SetStateM03(s);
    panel_.SetStateM04(s);
  } else if (lamp == "M03") {
    panel_.SetStateM03(s);
  } else if (lamp == "M04") {
    panel_.SetStateM04(s);
  } else if (lamp == "M08") {
    panel_.SetStateM08(s);
  } else if (lamp == "M10") {
    panel_.SetStateM10(s);
  } else if (lamp == "M68") {
    panel_.SetStateM68(s);
  } else if (lamp == "R0") {
    panel_.SetStateR0(s);
  }
}

void QtModesPort::ShowMessageLine(const std::string& text, uint32_t ms) {
  if (messageLine_ == nullptr) {
    // The owner window is the parent, so Qt deletes the line together with it and later calls
    // reuse the same one.
    messageLine_ = new panels::TdlgMessageLine(&owner_);
  }
  messageLine_->MessageLine->setText(QString::fromStdString(text));
  // Zero means no time limit: the line is simply shown. Other values go to ShowMs as milliseconds.
  if (ms == 0) {
    messageLine_->show();
  } else {
    messageLine_->ShowMs(static_cast<int>(ms));
  }
}

void QtModesPort::SetStatusPanel(int index, const std::string& text) {
  // Calling an empty std::function would throw, so a port built without a status panel drops the
  // text.
  if (statusPanel_) {
    statusPanel_(index, text);
  }
}

void QtModesPort::Beep() { QApplication::beep(); }

void QtModesPort::ShowMessage(const std::vector<std::string>& lines) {
  // The dialog lives for this call only, and exec() does not return until the user closes it. The
  // caller waits, but events are still handled meanwhile.
  panels::TdlgMessage dialog(&owner_);
  // Empties the field first, so that only the given lines appear, one paragraph each.
  dialog.txtField->clear();
  for (const std::string& line : lines) {
    dialog.txtField->append(QString::fromStdString(line));
  }
  dialog.exec();
}

void QtModesPort::Debug(const std::string& line) {
  if (debug_ != nullptr) {
    debug_->addLine(line);
  }
}

void QtModesPort::PlaySound(const std::string& file) {
  // The name is taken relative to the program's own folder, so the current directory does not
  // matter.
  PlaySoundFile(platform::ExecutableDir() + "/" + file);
}

void QtModesPort::RunStopwatch() {
  if (stopwatch_ != nullptr) {
    stopwatch_->Run();
  }
}

void QtModesPort::PauseStopwatch() {
  if (stopwatch_ != nullptr) {
    stopwatch_->Pause();
  }
}

void QtModesPort::StopStopwatch() {
  if (stopwatch_ != nullptr) {
    stopwatch_->Stop();
  }
}

void QtModesPort::SetFastFeedbackState(uint8_t state) { panel_.SetFastFeedbackState(state); }

void QtModesPort::SetSpeedText(const std::string& text) { panel_.SetSpeedText(text); }

void QtModesPort::SetFeedText(const std::string& text) { panel_.SetFeedText(text); }

void QtModesPort::SetRunCaption(const std::string& caption) { panel_.SetRunCaption(caption); }

// The window's pictures of the connect button are the panel's: the
// disconnected state shows the first, a connect the second.
void QtModesPort::SetConnectImage(int index) { panel_.SetConnectPicture(index); }

void QtModesPort::EnableMachineButtons() { panel_.EnableMachineButtons(); }

void QtModesPort::SetFastFeedbackEnabled(bool enabled) { panel_.SetFastFeedbackEnabled(enabled); }

// The window has one loading bar in its status bar; the line bar the modes
// also switch has no control of its own, so SetLineBarEnabled stays the
// base's.
void QtModesPort::SetProgramBarEnabled(bool enabled) {
  if (programProgress_ != nullptr) {
    programProgress_->setEnabled(enabled);
  }
}

void QtModesPort::ResetProgressBars() {
  // Only the loading bar goes back to 0; the buffer bar changes through SetBufferBar alone.
  if (programProgress_ != nullptr) {
    programProgress_->setValue(0);
  }
}

void QtModesPort::SetBufferBar(int percent) {
  if (programBuffer_ != nullptr) {
    programBuffer_->setValue(percent);
  }
}

void QtModesPort::SetSpindleHeight(double height) {
  if (spindleView_ != nullptr) {
    spindleView_->SetSpindleHeight(height);
  }
}

// The button stays down while the board simulates.
void QtModesPort::SetSimulationImage(int index) {
  if (QToolButton* button = panel_.Button(panels::TMcdControl::btnSimulation)) {
    // Qt ignores setChecked on a button that is not checkable, so this must come first. Any index
    // other than kSimulationOnImage releases the button.
    button->setCheckable(true);
    button->setChecked(index == kSimulationOnImage);
  }
}

}  // namespace nelvo::main
