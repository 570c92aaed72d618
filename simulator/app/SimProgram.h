#pragma once

#include <string>
#include <vector>

namespace nelvo::sim {

// The program: the simulated board on the serial port the command line
// names, until a key (with a terminal on standard input), SIGINT or SIGTERM
// ends it. Returns the exit code, 0.
int SimMain(const std::vector<std::string>& arguments);

}  // namespace nelvo::sim
