/*
 * Reads a number in two tries, first in the program-wide format and then on a changed copy with a
 * point as the decimal sign.
 */
#include "panels/controls/NumberText.h"

#include <algorithm>
#include <string>

#include "platform/FloatText.h"

namespace nelvo::panels {

double StrToFloatWuno(std::string_view s) {
  double value = 0;
  if (platform::TryStrToFloat(s, value))
    return value;
  // The view is read-only, so the commas are replaced in a copy.
  std::string pointed(s);
  std::replace(pointed.begin(), pointed.end(), ',', '.');
  if (platform::TryStrToFloat(pointed, value, '.'))
    return value;
  return 0;
}

}  // namespace nelvo::panels
