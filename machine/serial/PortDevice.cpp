#include "machine/serial/PortDevice.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

int OpenPortDevice(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  if (!IsTerminal(fd)) {
    return Refuse(fd, error, path + " is not a serial port");
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    return Refuse(fd, error, std::strerror(errno == EWOULDBLOCK ? EBUSY : errno));
  }
  // Root opens a terminal another program holds exclusively; we do not.
  int held = 0;
  if (ioctl(fd, TIOCGEXCL, &held) == 0 && held != 0) {
    return Refuse(fd, error, std::strerror(EBUSY));
  }
  ioctl(fd, TIOCEXCL);
  return fd;
}

void ClosePortDevice(int fd) {
  if (fd < 0) {
    return;
  }
  // Exclusivity is a property of the terminal, not of this descriptor; the
  // terminal may outlive us in another holder's hands.
  ioctl(fd, TIOCNXCL);
  close(fd);
}

}  // namespace nelvo::machine
