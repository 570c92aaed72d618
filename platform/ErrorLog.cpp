/*
 * Builds one timestamped line and appends it to a log whose path derives from the executable's
 * own. Each call opens and closes the file itself, so no descriptor is kept between calls.
 * Failures come back as false, including an empty path and anything thrown while the line is
 * built.
 */
#include "platform/ErrorLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/NativePath.h"

namespace nelvo::platform {

namespace {

std::string now() {
  std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, length);
}

}  // namespace

std::string ErrorLogPath() {
  const std::string& exe = ExecutablePath();
  return exe.empty() ? std::string() : exe + ".error.log";
}

bool AppendErrorLog(std::string_view message) {
  return AppendErrorLog(ErrorLogPath(), message);
}

bool AppendErrorLog(const std::string& logPath, std::string_view message) {
  try {
    if (logPath.empty()) {
      return false;
    }
    std::string line = now() + " : " + std::string(message);
    for (char& c : line) {
      if (c == '\n' || c == '\r') {
        c = ' ';
      }
    }
    // Added after the replacement above, so this is the line's only line break.
    line += '\n';
    int fd = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      return false;
    }
    // One write, so lines of two threads never interleave.
    ssize_t written;
    do {
      written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    // A short write counts as failure; the rest is not retried.
    bool ok = written == static_cast<ssize_t>(line.size());
    return ::close(fd) == 0 && ok;
  } catch (...) {
    return false;
  }
}

}  // namespace nelvo::platform
