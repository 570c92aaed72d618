/*
 * Finds usable serial ports by opening each candidate and closing it again. The first pass tries
 * the COMn names and records the device number behind each one that leads to a terminal device.
 * The second pass scans /dev for USB adapters and skips devices already recorded, so it has to run
 * after the first.
 */
#include "machine/serial/EnumPorts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <utility>

#include "machine/serial/PortDevice.h"
#include "platform/SerialPortName.h"

namespace nelvo::machine {

namespace {

constexpr int kLastPortNumber = 256;

std::string PortName(int number) {
  return (number < 10 ? "COM" : "\\\\.\\COM") + std::to_string(number);
}

// ClosePortDevice ignores a negative descriptor, so a failed open needs no branch here.
bool Opens(const std::string& path) {
  std::string ignored;
  const int fd = OpenPortDevice(path, path, ignored);
  ClosePortDevice(fd);
  return fd >= 0;
}

// The terminal device a path leads to, 0 when it leads to none.
dev_t DeviceOf(const std::string& path) {
  // stat follows symbolic links, so a ports/ link and its target give the same device number.
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) ? st.st_rdev : 0;
}

// /dev/<prefix>N in the order of N, so ttyUSB10 comes after ttyUSB9.
std::vector<std::string> NumberedDevices(const std::string& prefix) {
  std::vector<std::pair<unsigned long, std::string>> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = entry.path().filename().string();
    // A name equal to the prefix is skipped, because all_of would accept its empty digit string.
    // Nine digits at most keep std::stoul in range even where unsigned long has 32 bits.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.size() - prefix.size() > 9) {
      continue;
    }
    const std::string digits = name.substr(prefix.size());
    if (std::all_of(digits.begin(), digits.end(),
                    [](unsigned char c) { return std::isdigit(c); })) {
      found.emplace_back(std::stoul(digits), entry.path().string());
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& [number, path] : found) {
    paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace

int EnumPorts(std::vector<std::string>* PortList, const std::string& appDataDir) {
  if (PortList == nullptr) {
    return 0;
  }
  std::set<dev_t> named;
  for (int number = 1; number <= kLastPortNumber; ++number) {
    const std::string name = PortName(number);
    const std::string path = platform::ResolvePortName(name, appDataDir);
    // Recorded even when the port does not open, so a busy device named by a COMn is not tried
    // again under its /dev path.
    if (const dev_t device = DeviceOf(path); device != 0) {
      named.insert(device);
    }
    if (Opens(path)) {
      PortList->push_back(name);
    }
  }
  for (const char* prefix : {"ttyUSB", "ttyACM"}) {
    for (const std::string& path : NumberedDevices(prefix)) {
      if (!named.contains(DeviceOf(path)) && Opens(path)) {
        PortList->push_back(path);
      }
    }
  }
  return 0;
}

}  // namespace nelvo::machine
