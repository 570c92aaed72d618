#include "panels/update/VersionNumber.h"

#include <algorithm>
#include <string_view>

#include "platform/Exceptions.h"

namespace nelvo::panels {

namespace {

// One to three decimal digits: a part of four digits, a sign or another
// base would shift the weights and make two releases compare wrongly.
int64_t PartValue(std::string_view part) {
  const bool digits =
      !part.empty() && part.size() <= 3 &&
      std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) {
    throw platform::EConvertError("'" + std::string(part) + "' is not a valid version part");
  }
  int64_t value = 0;
  for (const char c : part) {
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

uint32_t GetVersionNumber(const std::string& s) {
  if (s.empty()) {
    return 0;
  }
  static constexpr int64_t kWeights[4] = {1'000'000'000, 1'000'000, 1'000, 1};
  int64_t total = 0;
  size_t start = 0;
  for (int64_t weight : kWeights) {
    if (start > s.size()) {
      throw platform::EConvertError("'' is not a valid version part");
    }
    size_t end = s.find('.', start);
    if (end == std::string::npos) {
      end = s.size();
    }
    total += PartValue(std::string_view(s).substr(start, end - start)) * weight;
    start = end + 1;
  }
  if (total > int64_t{UINT32_MAX}) {
    throw platform::ERangeError("Range check error");
  }
  return static_cast<uint32_t>(total);
}

}  // namespace nelvo::panels
