/*
 * Tries the exact name first and scans the directory only when that fails, comparing entries
 * without regard to case.
 */
#include "platform/FileNameCase.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/IniFile.h"

namespace nelvo::platform {

std::string FindFileIgnoringCase(const std::string& dir, std::string_view name) {
  const std::string exact = dir + std::string(name);
  std::error_code error;
  if (std::filesystem::exists(exact, error)) {
    return exact;
  }
  std::vector<std::string> matches;
  // With the error_code overload, a directory that cannot be opened gives an empty range, and so
  // the exact path.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string entryName = entry.path().filename().string();
    if (SameText(entryName, name)) {
      matches.push_back(entryName);
    }
  }
  if (matches.empty()) {
    return exact;
  }
  return dir + *std::ranges::min_element(matches);
}

}  // namespace nelvo::platform
