#pragma once

#include "machine/controller/BusyFlag.h"
#include "machine/transport/IODriverBase.h"

namespace nelvo::machine {

// Holds a link lock its owner has already taken and releases it when the
// scope ends, also when an exchange throws. The link-error events of the
// transport used meanwhile are held with it: a handler may call back into
// the driver, which would wait for the lock for ever. The owner raises them
// once the lock is free (TIODriverBase::RaiseHeldErrors).
class TLinkHold {
public:
  TLinkHold(TBusyFlag& taken, TIODriverBase* io) : mFlag(taken), mIo(io) {
    if (mIo != nullptr) {
      mIo->HoldErrors();
    }
  }
  explicit TLinkHold(TBusyFlag& taken) noexcept : mFlag(taken) {}
  ~TLinkHold() {
    if (mIo != nullptr) {
      mIo->EndErrorHold();
    }
    mFlag.release();
  }
  TLinkHold(const TLinkHold&) = delete;
  TLinkHold& operator=(const TLinkHold&) = delete;

private:
  TBusyFlag& mFlag;
  TIODriverBase* mIo = nullptr;
};

}  // namespace nelvo::machine
