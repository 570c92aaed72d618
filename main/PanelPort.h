#pragma once

#include <cstdint>
#include <string>

namespace nelvo::main {

// What the logic tells the machine control panel. The window binds it to
// the panel; tests record it. Every operation of the base does nothing, so
// a panel that is not there yet costs nothing.
class PanelPort {
public:
  virtual ~PanelPort() = default;

  virtual void SetFeedSliderMax(int32_t /*max*/) {}
  virtual int32_t FeedSliderMax() const { return 0; }
  virtual void SetFeedBarMax(int32_t /*max*/) {}
  virtual int32_t FeedSliderPosition() const { return 0; }
  virtual void SetFeedSliderPosition(int32_t /*position*/) {}
  virtual int32_t SpeedSliderPosition() const { return 0; }
  virtual void SetFeedBarPosition(int32_t /*position*/) {}
  virtual void SetSpeedBarPosition(int32_t /*position*/) {}
  virtual void SetActiveWorkpiece(int32_t /*number*/) {}
  virtual void SetRestartEnabled(bool /*enabled*/) {}
  // Axis 0..3 read-out, already formatted.
  virtual void SetAxis(int /*axis*/, const std::string& /*text*/) {}
  // Manual operation: the speed slider, the lamps' states (1 on), the jog
  // button and caption, the animation button.
  virtual void SetSpeedSliderPosition(int32_t /*position*/) {}
  virtual int32_t SpeedSliderMax() const { return 0; }
  virtual uint8_t M03State() const { return 0; }
  virtual uint8_t M08State() const { return 0; }
  virtual uint8_t M10State() const { return 0; }
  virtual void SetJogModeCaption(const std::string& /*caption*/) {}
  virtual void SetStateJogMode(bool /*enabled*/, uint8_t /*mode*/) {}
};

}  // namespace nelvo::main
