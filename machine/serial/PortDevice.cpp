/*
 * Opens a terminal device, checks it and takes the hold on it, in that order. A failure after the
 * open closes the descriptor again, so -1 leaves nothing to release. A successful caller owns the
 * descriptor and gives it back through ClosePortDevice.
 */
#include "machine/serial/PortDevice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/TerminalHold.h"

namespace nelvo::machine {

namespace {

bool IsTerminal(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && isatty(fd) == 1;
}

int Refuse(int fd, std::string& error, std::string text) {
  close(fd);
  error = std::move(text);
  return -1;
}

// The kernel's refusal of an exclusive terminal and a lock held elsewhere
// say the same to the operator.
std::string FailureText(int code, const std::string& port) {
  return code == EBUSY ? platform::PortInUseText(port) : std::strerror(code);
}

}  // namespace

int OpenPortDevice(const std::string& path, const std::string& port, std::string& error) {
  // Without O_NONBLOCK the open could wait for a carrier signal.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = FailureText(errno, port);
    return -1;
  }
  if (!IsTerminal(fd)) {
    return Refuse(fd, error, path + " is not a serial port");
  }
  if (const int held = platform::HoldTerminal(fd); held != 0) {
    return Refuse(fd, error, FailureText(held, port));
  }
  return fd;
}

void ClosePortDevice(int fd) {
  if (fd < 0) {
    return;
  }
  // The hold is released while the descriptor is still valid; after close its number may already
  // belong to another open.
  platform::ReleaseTerminal(fd);
  close(fd);
}

}  // namespace nelvo::machine
