/*
 * Opens a pseudo-terminal master and keeps it until destruction, with the slave's path stored for
 * others to open.
 */
#include "tests/support/PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>

namespace nelvo::test {

PseudoTerminal::PseudoTerminal() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[128];
  // The slave can be opened only after grantpt and unlockpt, so both precede the name.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
      ptsname_r(master_, name, sizeof name) != 0) {
    if (master_ >= 0) {
      close(master_);
    }
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  slavePath_ = name;
}

PseudoTerminal::~PseudoTerminal() {
  close(master_);
}

}  // namespace nelvo::test
