#include "main/ConfirmedPosition.h"

namespace nelvo::main {

bool ConfirmedPosition::Await(const MainContext& context,
                              const std::function<bool()>& connected) const {
  // Counted in rounds, not read from the clock: a wait that lets no time
  // pass still ends.
  for (uint32_t waited = 0; !confirmed_ && connected() && waited < kWaitMs; waited += kRoundMs) {
    context.Pump();
    if (!confirmed_) {
      context.Sleep(kRoundMs);
    }
  }
  return confirmed_;
}

}  // namespace nelvo::main
