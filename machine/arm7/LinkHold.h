#pragma once

#include "machine/controller/BusyFlag.h"

namespace nelvo::machine {

// Holds a link lock its owner has already taken and releases it when the
// scope ends, also when an exchange throws.
class TLinkHold {
public:
  explicit TLinkHold(TBusyFlag& taken) noexcept : mFlag(taken) {}
  ~TLinkHold() { mFlag.release(); }
  TLinkHold(const TLinkHold&) = delete;
  TLinkHold& operator=(const TLinkHold&) = delete;

private:
  TBusyFlag& mFlag;
};

}  // namespace nelvo::machine
