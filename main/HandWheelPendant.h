/*
 * Declares the adapter through which the window uses the hand-wheel driver as a PendantPort, so
 * window code needs to know only that interface.
 */
#pragma once

#include "main/PendantPort.h"

namespace nelvo::machine {
// Declared only, so files that include this header do not pull in the driver's header.
class THandWheelDriver;
}

namespace nelvo::main {

// The pendant port over the hand-wheel driver: the driver's events reach
// the handlers, the window's commands the driver.
class HandWheelPendant final : public PendantPort {
public:
  explicit HandWheelPendant(machine::THandWheelDriver& driver) : driver_(driver) {}
  HandWheelPendant(const HandWheelPendant&) = delete;
  HandWheelPendant& operator=(const HandWheelPendant&) = delete;

  int Connect() override;
  void DisConnect() override;
  bool Connected() const override;
  int SetJogMode(uint8_t mode) override;
  void SetLed(uint8_t led, uint8_t state) override;
  void SetAutoMode(bool automatic) override;
  void LockWheel() override;
  void UnlockWheel() override;
  bool BuzzerEnabled() const override;
  void SetBuzzerEnabled(bool enabled) override;
  bool FnHeld() const override;
  std::string ComPort() const override;
  void SetHandlers(TPendantHandlers handlers) override;

  machine::THandWheelDriver& Driver() { return driver_; }

private:
  // Borrowed, not owned: the driver must outlive this object, since nearly all methods go through
  // this reference.
  machine::THandWheelDriver& driver_;
};

}  // namespace nelvo::main
