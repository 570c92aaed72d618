/*
 * Runs a terminal device as a serial line through one non-blocking descriptor. Open() checks,
 * holds and configures the device in that order and keeps the descriptor only if all of it
 * succeeded; an mFd of -1 marks the port as closed. Read() and Write() do their waiting in poll(),
 * with a time limit.
 */
#include "simulator/app/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/TerminalHold.h"

namespace nelvo::sim {
namespace {

// The line's own pace: 3 ms per byte and 2 ms, but never less than this.
constexpr int kMinWriteTimeoutMs = 100;

int ConfigureLine(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) {
    return errno;
  }
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, B115200);
  ::cfsetospeed(&tio, B115200);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    return errno;
  }
  // A pseudo-terminal has no modem lines; that is no failure.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd, TIOCMBIS, &lines);
  ::tcflush(fd, TCIOFLUSH);
  return 0;
}

}  // namespace

int TSerialPort::Open(const std::string& path) {
  Close();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno;
  }
  if (!S_ISCHR(info.st_mode)) {
    return ENOTTY;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  int error = ::isatty(fd) ? 0 : ENOTTY;
  if (error == 0) {
    // Held before it is configured, so a port in use elsewhere keeps its settings.
    error = platform::HoldTerminal(fd);
  }
  if (error == 0) {
    error = ConfigureLine(fd);
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  mFd = fd;
  return 0;
}

void TSerialPort::Close() {
  // Unsent bytes are discarded first, as close() can wait for them to drain; the hold is released
  // while the descriptor is still open.
  if (mFd >= 0) {
    ::tcflush(mFd, TCIOFLUSH);
    platform::ReleaseTerminal(mFd);
    ::close(mFd);
    mFd = -1;
  }
}

int TSerialPort::Read(std::span<std::uint8_t> buffer, int timeoutMs) {
  // poll() ignores a negative descriptor, so a closed port waits out the time-out and gives 0.
  pollfd p{mFd, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeoutMs);
  if (ready < 0) {
    return errno == EINTR ? 0 : -1;
  }
  if (ready == 0) {
    return 0;
  }
  const ssize_t n = ::read(mFd, buffer.data(), buffer.size());
  if (n > 0) {
    return static_cast<int>(n);
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
    return 0;
  }
  // End of file or a hang-up: the peer has gone for now.
  return -1;
}

std::size_t TSerialPort::Write(std::span<const std::uint8_t> bytes) {
  using Clock = std::chrono::steady_clock;
  // 128 bytes get 3 * 128 + 2 = 386 ms, while 10 bytes get the minimum of 100.
  const int budgetMs = std::max(kMinWriteTimeoutMs, 3 * static_cast<int>(bytes.size()) + 2);
  const auto deadline = Clock::now() + std::chrono::milliseconds(budgetMs);
  std::size_t written = 0;
  while (written < bytes.size() && mFd >= 0) {
    const ssize_t n = ::write(mFd, bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    }
    // The deadline is looked at only when the line takes nothing; while bytes go through, the loop
    // carries on without it.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      break;
    }
    pollfd p{mFd, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left));
  }
  return written;
}

}  // namespace nelvo::sim
