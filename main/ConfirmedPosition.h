#pragma once

#include <cstdint>
#include <functional>

#include "main/MainContext.h"

namespace nelvo::main {

// Whether the machine position the window holds is the board's own.
// Connecting and setting machine zero write placeholders into it (so that
// the next report rewrites every read-out); a program planned from such a
// placeholder would drive the axes metres away. Nothing is planned or
// started until a status report has stored the real position.
class ConfirmedPosition {
public:
  // How long a load right after connecting waits for the first report.
  static constexpr uint32_t kWaitMs = 3000;
  static constexpr uint32_t kRoundMs = 50;

  // A placeholder was written: the position and any plan made before are
  // no longer the board's.
  void Invalidate() {
    confirmed_ = false;
    planConfirmed_ = false;
  }
  // A status report stored the board's position.
  void Confirm() { confirmed_ = true; }
  bool Confirmed() const { return confirmed_; }

  // Lets the window's messages run, up to kWaitMs, until a report confirms
  // the position or connected() turns false; true when it is confirmed.
  bool Await(const MainContext& context, const std::function<bool()>& connected) const;

  // The loaded program was planned from a confirmed position, or not.
  void PlannedFrom(bool confirmed) { planConfirmed_ = confirmed; }
  bool PlanConfirmed() const { return planConfirmed_; }

private:
  // Nothing is connected before the first connect, which invalidates both.
  bool confirmed_ = true;
  bool planConfirmed_ = true;
};

}  // namespace nelvo::main
