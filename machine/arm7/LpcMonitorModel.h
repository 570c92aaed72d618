#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "machine/controller/OverrideThrottle.h"

namespace nelvo::machine {

class TLPCController;

// The ARM7 monitor's texts and actions, apart from its widgets.

// A processing-state box and the bit of the joined state it shows.
struct TLpcStateBox {
  const char* caption;
  uint32_t bit;  // 0: the box is cleared on each change
};
extern const std::array<TLpcStateBox, 18> kLpcStateBoxes;

// Position "00000.000000000".
std::string LpcPositionText(double mm);
// The feed bar's share of the feed, "00.0"; none for a feed of 0.
std::optional<std::string> LpcFeedFactorText(int barPosition, double feed);

// "V2: Put Motion Queue": the queue emptied, automatic mode on, one test
// block with two X lines sent, then run. memo gets the operator's lines.
void PutLpcMotionQueue(TLPCController& lpc, const std::function<void(const std::string&)>& memo);

}  // namespace nelvo::machine
