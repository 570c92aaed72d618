#include "platform/TerminalHold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/Translate.h"

namespace nelvo::platform {

namespace {

bool IsProcessFolder(const std::filesystem::path& entry) {
  const std::string name = entry.filename().string();
  return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

// The multiplexer every pseudo-terminal master is opened from.
bool IsPtyMaster(const struct stat& st) {
  return S_ISCHR(st.st_mode) && major(st.st_rdev) == 5 && minor(st.st_rdev) == 2;
}

// Whether a process other than this one uses the terminal device. A process
// that holds a pseudo-terminal master as well is the tool that pairs two
// ports (it keeps both ends open), not a user of the port. Descriptors this
// process may not look at do not count: their owner could not have set the
// flag against it either.
bool UsedElsewhere(dev_t device) {
  const std::string self = std::to_string(::getpid());
  std::error_code ec;
  for (const auto& process : std::filesystem::directory_iterator("/proc", ec)) {
    if (!IsProcessFolder(process.path()) || process.path().filename() == self) {
      continue;
    }
    bool holdsDevice = false;
    bool holdsMaster = false;
    std::error_code fdError;
    for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", fdError)) {
      struct stat st {};
      if (::stat(fd.path().c_str(), &st) != 0) {
        continue;
      }
      holdsDevice = holdsDevice || (S_ISCHR(st.st_mode) && st.st_rdev == device);
      holdsMaster = holdsMaster || IsPtyMaster(st);
    }
    if (holdsDevice && !holdsMaster) {
      return true;
    }
  }
  return false;
}

// The lock, kept only when no other program uses the terminal: 0, EBUSY or
// the system's error code.
int LockTerminal(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? EBUSY : errno;
  }
  // Only a caller the flag does not stop (root) has an exclusive terminal
  // open at all; every other opener was refused by the open itself.
  int flagged = 0;
  struct stat st {};
  if (::ioctl(fd, TIOCGEXCL, &flagged) == 0 && flagged != 0 && ::fstat(fd, &st) == 0 &&
      UsedElsewhere(st.st_rdev)) {
    ::flock(fd, LOCK_UN);
    return EBUSY;
  }
  return 0;
}

// Unix98 pseudo-terminal slaves. Their flag would outlive a killed holder
// while the pairing tool keeps the pair, and the kernel refuses every
// opener but root on it; the lock alone keeps one owner there.
bool IsPtySlave(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 &&
         major(st.st_rdev) <= 143;
}

}  // namespace

int HoldTerminal(int fd) {
  if (const int locked = LockTerminal(fd); locked != 0) {
    return locked;
  }
  if (!IsPtySlave(fd) && ::ioctl(fd, TIOCEXCL) != 0) {
    const int error = errno;
    ::flock(fd, LOCK_UN);
    return error;
  }
  return 0;
}

bool TerminalHeldElsewhere(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno == EBUSY;
  }
  const bool held = LockTerminal(fd) == EBUSY;
  ::close(fd);
  return held;
}

void ReleaseTerminal(int fd) {
  if (fd >= 0) {
    ::ioctl(fd, TIOCNXCL);
  }
}

std::string PortInUseText(std::string_view port) {
  return trFormat("%s is in use by another program", {port});
}

}  // namespace nelvo::platform
