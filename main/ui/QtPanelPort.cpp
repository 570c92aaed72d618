/*
 * Carries the logic's reads and writes to the sliders, bars and lamps of the control panel. It
 * stores no values of its own: a getter asks the widget, so it also sees what the user has just
 * moved. Limits and positions are separate calls, and Qt applies the limit in force at the moment
 * of the call.
 */
#include "main/ui/QtPanelPort.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>

#include "panels/ui/MachineControlDisplay.h"

namespace nelvo::main {

using panels::TMcdControl;

void QtPanelPort::SetFeedSliderMax(int32_t max) {
  // Qt pulls the position down with the limit: a slider at 150 given a maximum of 100 ends at 100.
  panel_.Slider(TMcdControl::sbFeed)->setMaximum(max);
}

int32_t QtPanelPort::FeedSliderMax() const {
  return panel_.Slider(TMcdControl::sbFeed)->maximum();
}

void QtPanelPort::SetFeedBarMax(int32_t max) {
  // A progress bar does not clamp: if its value falls outside the new range, Qt resets it, so set
  // the position again afterwards.
  panel_.pbFeed()->setMaximum(max);
}

int32_t QtPanelPort::FeedSliderPosition() const {
  return panel_.Slider(TMcdControl::sbFeed)->value();
}

void QtPanelPort::SetFeedSliderPosition(int32_t position) {
  // Qt limits the value to the slider's range. To go to 150 when the maximum is 100, raise the
  // maximum first, or the slider stops at 100.
  panel_.Slider(TMcdControl::sbFeed)->setValue(position);
}

int32_t QtPanelPort::SpeedSliderPosition() const {
  return panel_.Slider(TMcdControl::sbSpeed)->value();
}

void QtPanelPort::SetFeedBarPosition(int32_t position) {
  panel_.pbFeed()->setValue(position);
}

void QtPanelPort::SetSpeedBarPosition(int32_t position) {
  panel_.pbSpeed()->setValue(position);
}

void QtPanelPort::SetActiveWorkpiece(int32_t number) {
  panel_.SetActiveWorkpiece(number);
}

void QtPanelPort::SetRestartEnabled(bool enabled) {
  panel_.Button(TMcdControl::btnRestart)->setEnabled(enabled);
}

void QtPanelPort::SetAxis(int axis, const std::string& text) {
  panel_.SetAxisValue(axis, text);
}

void QtPanelPort::SetSpeedSliderPosition(int32_t position) {
  panel_.Slider(TMcdControl::sbSpeed)->setValue(position);
}

int32_t QtPanelPort::SpeedSliderMax() const {
  return panel_.Slider(TMcdControl::sbSpeed)->maximum();
}

uint8_t QtPanelPort::M03State() const {
  return panel_.M03State();
}

uint8_t QtPanelPort::M08State() const {
  return panel_.M08State();
}

uint8_t QtPanelPort::M10State() const {
  return panel_.M10State();
}

void QtPanelPort::SetJogModeCaption(const std::string& caption) {
  panel_.SetJogModeCaption(caption);
}

void QtPanelPort::SetStateJogMode(bool enabled, uint8_t mode) {
  panel_.SetStateJogMode(enabled, mode);
}

}  // namespace nelvo::main
