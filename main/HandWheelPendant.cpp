/*
 * Passes the window's pendant commands straight to the hand-wheel driver and routes the driver's
 * events back to the window's handlers. No state is kept here: each query asks the driver anew,
 * and the result codes of connecting and setting the jog mode are returned unchanged.
 */
#include "main/HandWheelPendant.h"

#include "machine/pendant/HandWheelDriver.h"
#include "main/MainActions.h"

namespace nelvo::main {

using machine::THandWheelDriver;

int HandWheelPendant::Connect() {
  return driver_.Connect();
}

void HandWheelPendant::DisConnect() {
  driver_.DisConnect();
}

bool HandWheelPendant::Connected() const {
  return driver_.Connected();
}

int HandWheelPendant::SetJogMode(uint8_t mode) {
  return driver_.SetJogMode(mode);
}

void HandWheelPendant::SetLed(uint8_t led, uint8_t state) {
  driver_.SetLed(led, state);
}

void HandWheelPendant::SetAutoMode(bool automatic) {
  driver_.SetAutoMode(automatic);
}

void HandWheelPendant::LockWheel() {
  driver_.LockWheel();
}

void HandWheelPendant::UnlockWheel() {
  driver_.UnlockWheel();
}

bool HandWheelPendant::BuzzerEnabled() const {
  return driver_.BuzzerEnabled();
}

void HandWheelPendant::SetBuzzerEnabled(bool enabled) {
  driver_.SetBuzzerEnabled(enabled);
}

bool HandWheelPendant::FnHeld() const {
  // Tests the key in the driver's current key state, so the answer does not depend on any handler
  // being bound.
  return machine::KeyPressed(driver_.NHWParams().Keys, machine::hwdKEY_FN) != 0;
}

std::string HandWheelPendant::ComPort() const {
  return driver_.ComPort();
}

// The driver keeps its own copies of the handlers, so it may outlive this
// port. It raises key changes and key-up events too; the window does
// nothing with them, so they stay unbound.
void HandWheelPendant::SetHandlers(TPendantHandlers handlers) {
  // A reference, so the assignments below change the driver's own slots. Calling this again
  // replaces the handlers bound before.
  THandWheelDriver::Events& e = driver_.events();
  // The key is handed on as the driver's own variable, not a copy, so a handler that takes a
  // reference can change it. An empty handler is harmless to bind, as Invoke skips it.
  e.OnKeyDown = [h = handlers.KeyDown](THandWheelDriver&, uint16_t& key) { Invoke(h, key); };
  e.OnPos = [h = handlers.Pos](THandWheelDriver&, int32_t position) { Invoke(h, position); };
  e.OnPot1Changed = [h = handlers.Pot1](THandWheelDriver&, uint16_t value) { Invoke(h, value); };
  e.OnPot2Changed = [h = handlers.Pot2](THandWheelDriver&, uint16_t value) { Invoke(h, value); };
  e.OnAxisChanged = [h = handlers.Axis](THandWheelDriver&, uint16_t value) { Invoke(h, value); };
  e.OnCursorKeyChanged = [h = handlers.CursorKeys](THandWheelDriver&, machine::TCursorKeys& keys) {
    Invoke(h, keys);
  };
}

}  // namespace nelvo::main
