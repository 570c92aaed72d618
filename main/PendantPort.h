#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "machine/controller/CursorKey.h"

namespace nelvo::main {

// What the window hears from the pendant, each handler called only when
// set.
struct TPendantHandlers {
  std::function<void(int key)> KeyDown;
  std::function<void(int32_t position)> Pos;  // signed wheel position
  std::function<void(uint16_t value)> Pot1;   // feed, 0..1023
  std::function<void(uint16_t value)> Pot2;   // spindle speed, 0..1023
  std::function<void(uint16_t value)> Axis;   // axis selector
  std::function<void(machine::TCursorKeys& keys)> CursorKeys;
};

// The hand-wheel pendant as the window uses it. The program binds it to the
// pendant driver; tests to a fake that records the calls.
class PendantPort {
public:
  virtual ~PendantPort() = default;

  // 0 connected, non-zero failed.
  virtual int Connect() = 0;
  virtual void DisConnect() = 0;
  virtual bool Connected() const = 0;
  // Non-zero when the pendant rejects the mode.
  virtual int SetJogMode(uint8_t mode) = 0;
  virtual void SetLed(uint8_t led, uint8_t state) = 0;
  virtual void SetAutoMode(bool automatic) = 0;
  virtual void LockWheel() = 0;
  virtual void UnlockWheel() = 0;
  virtual bool BuzzerEnabled() const = 0;
  virtual void SetBuzzerEnabled(bool enabled) = 0;
  // The Fn key is held, from the pendant's last key state.
  virtual bool FnHeld() const = 0;
  virtual std::string ComPort() const = 0;
  virtual void SetHandlers(TPendantHandlers handlers) = 0;
};

}  // namespace nelvo::main
