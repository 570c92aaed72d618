#include "machine/pendant/HandwheelSettings.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/Exceptions.h"

namespace nelvo::machine {

std::string HandwheelIniFileName(const std::string& dir) {
  const std::string exact = dir + HandwheelIniName;
  std::error_code error;
  if (std::filesystem::exists(exact, error)) {
    return exact;
  }
  std::vector<std::string> matches;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (platform::SameText(name, HandwheelIniName)) {
      matches.push_back(name);
    }
  }
  if (matches.empty()) {
    return exact;
  }
  // The listing comes in no particular order; take the same one each time.
  return dir + *std::ranges::min_element(matches);
}

platform::IniFile OpenHandwheelIni(const std::string& fileName) {
  return platform::OpenIniFile(fileName);
}

}  // namespace nelvo::machine
