/*
 * Turns a port name from the settings into a device path and checks that a terminal can be opened
 * there. ResolvePortName does the naming alone, with 0 from portNumber meaning "not a COM name";
 * OpenablePortPath builds on it and reports the first check that fails as text. The descriptor it
 * opens serves the check only and is closed again.
 */
#include "platform/SerialPortName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <system_error>

namespace nelvo::platform {

namespace {

// Port numbers beyond this are no port of any machine.
constexpr int kMaxPortNumber = 99999;

// Only text is upper-cased, so prefix must be given in capitals.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) {
      return false;
    }
  }
  return true;
}

// The n of "COMn" or "\\.\COMn"; 0 when the name is not of that form.
int portNumber(std::string_view name) {
  if (name.starts_with("\\\\.\\")) {
    name.remove_prefix(4);
  }
  if (!startsWithNoCase(name, "COM") || name.size() == 3) {
    return 0;
  }
  int number = 0;
  for (char c : name.substr(3)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) {
      return 0;
    }
    number = number * 10 + (c - '0');
    // Checked after each digit, so number is at most 99999 before the next multiplication and
    // cannot overflow, however long the name. Leading zeros are accepted: "COM007" gives 7.
    if (number > kMaxPortNumber) {
      return 0;
    }
  }
  return number;
}

std::string portError(std::string_view name, const std::string& path, const std::string& why) {
  return "Serial port \"" + std::string(name) + "\" (" + path + "): " + why;
}

}  // namespace

std::string ResolvePortName(std::string_view name, const std::string& appDataDir) {
  if (name.starts_with('/')) {
    return std::string(name);
  }
  int number = portNumber(name);
  // COM0 ends here too, so the number - 1 below never goes negative.
  if (number == 0) {
    return std::string();
  }
  std::string link = appDataDir + "ports/COM" + std::to_string(number);
  struct stat entry {};
  // lstat looks at the entry itself, so a link whose device is unplugged is still chosen and the
  // name does not fall back to another port. Without an entry COM16 gives /dev/ttyS15.
  if (::lstat(link.c_str(), &entry) == 0) {
    return link;
  }
  return "/dev/ttyS" + std::to_string(number - 1);
}

PortPath OpenablePortPath(std::string_view name, const std::string& appDataDir) {
  PortPath result;
  result.Path = ResolvePortName(name, appDataDir);
  if (result.Path.empty()) {
    result.Error = "Serial port \"" + std::string(name) +
                   "\" is not a port name (COM1, \\\\.\\COM16 or a device path)";
    return result;
  }
  struct stat info {};
  if (::stat(result.Path.c_str(), &info) != 0) {
    result.Error = portError(name, result.Path, std::generic_category().message(errno));
    return result;
  }
  if (!S_ISCHR(info.st_mode)) {
    result.Error = portError(name, result.Path, "not a terminal device");
    return result;
  }
  // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port from
  // becoming the controlling terminal.
  int fd = ::open(result.Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.Error = portError(name, result.Path, std::generic_category().message(errno));
    return result;
  }
  // Being a character device is not enough: /dev/null is one too, but no terminal.
  bool terminal = ::isatty(fd) != 0;
  ::close(fd);
  if (!terminal) {
    result.Error = portError(name, result.Path, "not a terminal device");
  }
  return result;
}

}  // namespace nelvo::platform
