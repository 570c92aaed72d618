#include "view/NewLayerName.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace nelvo::view {

namespace {

// "Layer k" with k in decimal digits only; -1 for any other name, and k
// capped where it could no longer be a position.
int64_t layerNumber(const std::string& name) {
  constexpr std::string_view prefix = "Layer ";
  if (name.size() < 7 || name.compare(0, prefix.size(), prefix) != 0)
    return -1;
  int64_t k = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9')
      return -1;
    k = std::min<int64_t>(k * 10 + (name[i] - '0'), std::numeric_limits<int32_t>::max());
  }
  return k;
}

}  // namespace

int NewLayerName(size_t count, const std::function<const std::string&(size_t)>& nameAt,
                 std::string& name) {
  name.clear();
  if (count == 0)
    return 1;
  std::vector<bool> taken(count, false);
  for (size_t i = 1; i < count; ++i) {
    const int64_t k = layerNumber(nameAt(i));
    if (k >= 0 && static_cast<uint64_t>(k) < count)
      taken[static_cast<size_t>(k)] = true;
  }
  const auto free = std::find(taken.begin(), taken.end(), false);
  if (free == taken.end())
    return 1;
  name = "Layer " + std::to_string(free - taken.begin());
  return 0;
}

}  // namespace nelvo::view
