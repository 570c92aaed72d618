#pragma once

#include <string>

namespace nelvo::test {

// A pseudo-terminal pair standing in for a serial device: the slave's path
// opens as a terminal, the master stays open while the object lives.
class PseudoTerminal {
public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int master() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }

private:
  int master_ = -1;
  std::string slavePath_;
};

}  // namespace nelvo::test
