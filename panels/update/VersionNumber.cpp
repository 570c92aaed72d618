#include "panels/update/VersionNumber.h"

#include "platform/Exceptions.h"
#include "platform/IntText.h"

namespace nelvo::panels {

uint32_t GetVersionNumber(const std::string& s) {
  if (s.empty()) {
    return 0;
  }
  static constexpr int64_t kWeights[4] = {1'000'000'000, 1'000'000, 1'000, 1};
  int64_t total = 0;
  size_t start = 0;
  for (int64_t weight : kWeights) {
    if (start > s.size()) {
      throw platform::EConvertError("'' is not a valid integer value");
    }
    size_t end = s.find('.', start);
    if (end == std::string::npos) {
      end = s.size();
    }
    const std::string part = s.substr(start, end - start);
    int32_t value = 0;
    if (!platform::TryStrToInt(part, value)) {
      throw platform::EConvertError("'" + part + "' is not a valid integer value");
    }
    total += value * weight;
    start = end + 1;
  }
  if (total < 0 || total > int64_t{UINT32_MAX}) {
    throw platform::ERangeError("Range check error");
  }
  return static_cast<uint32_t>(total);
}

}  // namespace nelvo::panels
