#pragma once

#include <array>
#include <string>

#include "machine/controller/NelvoController.h"

namespace nelvo::machine {

// The operator's default limit-switch settings as the monitor's default page
// holds them, axis order X, Y, Z, A.
struct TLimitSwitchDefaults {
  std::array<bool, 4> invertMin{};
  std::array<bool, 4> invertMax{};
  std::array<bool, 4> lockNegMin{};  // lock negative moves while Min is active
  std::array<bool, 4> lockPosMax{};  // lock positive moves while Max is active
  std::array<bool, 4> enableMin{};
  std::array<bool, 4> enableMax{};
};

// The defaults as the switch objects hold them.
TLimitSwitchDefaults ReadLimitSwitchDefaults(const TAxisIOGroup& group);
// Only the stored defaults, the values in force stay.
void StoreLimitSwitchDefaults(TAxisIOGroup& group, const TLimitSwitchDefaults& defaults);
// Stores the defaults, puts them in force and, connected, sends the
// configuration to the board.
void ApplyLimitSwitchDefaults(TNelvoController& controller, const TLimitSwitchDefaults& defaults);

// A captured position as the monitor shows it: "12.346 mm".
std::string CapturePositionText(double mm);

}  // namespace nelvo::machine
