/*
 * Declares the adapter through which the logic reads and sets the control panel without knowing
 * its widgets.
 */
#pragma once

#include "main/PanelPort.h"

namespace nelvo::panels {
class TMachineControlDisplay;
}

namespace nelvo::main {

// The logic's view of the machine control panel, over the panel's widgets.
class QtPanelPort final : public PanelPort {
public:
  // Only a reference is kept, so the panel must outlive this object.
  explicit QtPanelPort(panels::TMachineControlDisplay& panel) : panel_(panel) {}

  // Set a new maximum before a position that needs it, because the widget checks the position
  // against its current range.
  void SetFeedSliderMax(int32_t max) override;
  int32_t FeedSliderMax() const override;
  void SetFeedBarMax(int32_t max) override;
  int32_t FeedSliderPosition() const override;
  void SetFeedSliderPosition(int32_t position) override;
  int32_t SpeedSliderPosition() const override;
  void SetFeedBarPosition(int32_t position) override;
  void SetSpeedBarPosition(int32_t position) override;
  void SetActiveWorkpiece(int32_t number) override;
  void SetRestartEnabled(bool enabled) override;
  void SetAxis(int axis, const std::string& text) override;
  void SetSpeedSliderPosition(int32_t position) override;
  int32_t SpeedSliderMax() const override;
  // The lamp states are read back from the panel, which is the only place they are kept on this
  // side.
  uint8_t M03State() const override;
  uint8_t M08State() const override;
  uint8_t M10State() const override;
  void SetJogModeCaption(const std::string& caption) override;
  void SetStateJogMode(bool enabled, uint8_t mode) override;

private:
  panels::TMachineControlDisplay& panel_;
};

}  // namespace nelvo::main
