#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/Rounding.h"

// The fields of the ARM7 board's commands: a value that does not fit is a
// range error before anything is sent, never a wrapped number the board
// would act on.
namespace nelvo::machine {

template <typename T>
T FieldValue(int64_t value, const char* what) {
  if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
    throw platform::ERangeError(std::string(what) + " " + std::to_string(value) +
                                " does not fit its field");
  }
  return static_cast<T>(value);
}

// A real rounded half to even into its field.
template <typename T>
T RoundedField(double value, const char* what) {
  const double rounded = platform::roundEven(value);
  if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max())) {
    throw platform::ERangeError(std::string(what) + " " + platform::FloatToStr(value) +
                                " does not fit its field");
  }
  return static_cast<T>(rounded);
}

inline uint8_t ByteField(int64_t value, const char* what) {
  return FieldValue<uint8_t>(value, what);
}
inline uint16_t WordField(int64_t value, const char* what) {
  return FieldValue<uint16_t>(value, what);
}
inline uint16_t RoundedWord(double value, const char* what) {
  return RoundedField<uint16_t>(value, what);
}

}  // namespace nelvo::machine
