/*
 * Flips the debugging check mark, then derives caption and memo line from the new state, so a
 * checked item offers to disable.
 */
#include "main/DebuggingSwitch.h"

#include "platform/Translate.h"

namespace nelvo::main {

void TDebuggingSwitch::Toggle(platform::TMemoSink& memo) {
  checked_ = !checked_;
  caption_ = platform::tr(checked_ ? "Disable debugging" : "Enable debugging");
  memo.addLine(platform::tr(checked_ ? "Debugging enabled" : "Debugging disabled"));
}

void TDebuggingSwitch::ApplyStored(bool stored, platform::TMemoSink& memo) {
  // Stored true becomes false here and true again in Toggle, which logs "Debugging enabled".
  checked_ = !stored;
  Toggle(memo);
}

}  // namespace nelvo::main
