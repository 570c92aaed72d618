#pragma once

#include <string>

#include <sys/types.h>

namespace nelvo::test {

// Another process on a serial terminal, as the tests need one: it opens the
// terminal at path and sets its exclusive flag; with Lock it also takes the
// advisory lock, as NelvoDesk and NelvoSim do. Without KeepMaster it closes
// the descriptor masterFd it inherited (a pseudo-terminal master), so it is
// a mere user of the port rather than the tool that pairs two ports.
class PortHolderProcess {
public:
  struct Options {
    bool Lock = false;
    bool KeepMaster = false;
  };

  PortHolderProcess(const std::string& path, int masterFd, Options options);
  // Kills it if it still runs.
  ~PortHolderProcess();
  PortHolderProcess(const PortHolderProcess&) = delete;
  PortHolderProcess& operator=(const PortHolderProcess&) = delete;

  // Ends it with SIGKILL, which leaves the flag behind, and waits for it.
  void Kill();

private:
  pid_t pid_ = -1;
};

}  // namespace nelvo::test
