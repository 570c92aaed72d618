#include "machine/controller/FormText.h"

#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/IntText.h"

namespace nelvo::machine {

double FormFloat(std::string_view text) {
  double value = 0;
  if (!platform::TryStrToFloat(text, value)) {
    throw platform::EConvertError("'" + std::string(text) +
                                  "' is not a valid floating point value");
  }
  return value;
}

int64_t FormInt(std::string_view text, int64_t min, int64_t max) {
  int32_t value = 0;
  if (!platform::TryStrToInt(text, value)) {
    throw platform::EConvertError("'" + std::string(text) + "' is not a valid integer value");
  }
  if (value < min || value > max) {
    throw platform::ERangeError("'" + std::string(text) + "' is out of range " +
                                std::to_string(min) + ".." + std::to_string(max));
  }
  return value;
}

}  // namespace nelvo::machine
