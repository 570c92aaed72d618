/*
 * Turns dialog text into numbers and status values into text. The readers throw on bad input
 * instead of returning a fallback, so a returned value did come from the text.
 */
#include "machine/controller/FormText.h"

#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/Format.h"
#include "platform/FormatFloat.h"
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
  // The parse goes into 32 bits and is widened for the comparison, so bounds beyond the int32_t
  // range do not widen what can be returned.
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

std::string SpeedFactorText(double factor) {
  // 163.84 is 16384 / 100: a factor of 16384 shows as "100.0", 8192 as "50.0".
  return platform::FormatFloat("00.0", factor / 163.84);
}

std::string StateText(uint32_t state) {
  // Widening from unsigned keeps a state with its top bit set positive.
  return platform::Format("%.4X", {static_cast<int64_t>(state)});
}

}  // namespace nelvo::machine
