#pragma once

namespace nelvo::main {

struct TControllerFactory;

// Every controller the factory makes gets its board's hardware
// configuration dialog ("Hardware configuration" shows it), owned by the
// controller from then on.
void GiveConfigurationDialogs(TControllerFactory& factory);

}  // namespace nelvo::main
