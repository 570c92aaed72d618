#pragma once

namespace nelvo::main {

struct CoreObjects;

// Makes the status processing with every link it follows and the setup
// commands, once the modes, the feeder and the loader stand.
void MakeStatusAndSetup(CoreObjects& c);

}  // namespace nelvo::main
