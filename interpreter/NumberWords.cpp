/*
 * Parses the text of program words into integers and reals. The integer readers share ReadDigits,
 * which tests each character against the base and the running value against a limit set by the
 * target type, while reals go to platform::TryStrToFloat. Failures end in Fail, so the caller's
 * Value is overwritten even then and an earlier value does not survive.
 */
#include "interpreter/NumberWords.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/FloatText.h"

namespace nelvo::interp {
namespace {

// The digit's value in the base, or -1.
int DigitValue(char c, uint32_t base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value >= 0 && static_cast<uint32_t>(value) < base ? value : -1;
}

// Digits only, no sign, no blanks; false when empty or above limit.
bool ReadDigits(std::string_view s, uint32_t base, uint64_t limit, uint64_t& value) {
  value = 0;
  if (s.empty()) {
    return false;
  }
  for (const char c : s) {
    const int digit = DigitValue(c, base);
    if (digit < 0) {
      return false;
    }
    value = value * base + static_cast<uint64_t>(digit);
    // Testing after each digit keeps value within limit before the next multiplication, so with
    // the 32-bit limits used here the 64-bit arithmetic cannot wrap, however long the text is.
    if (value > limit) {
      return false;
    }
  }
  return true;
}

template <class T>
int32_t Fail(T& Value) {
  Value = 0;
  return 1;
}

}  // namespace

int32_t cStrToI(std::string_view s, int32_t& Value) {
  const bool negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    s.remove_prefix(1);
  }
  // The negative range reaches one further: -2147483648 is accepted, 2147483648 is not.
  const uint64_t limit =
      static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
  uint64_t magnitude = 0;
  if (!ReadDigits(s, 10, limit, magnitude)) {
    return Fail(Value);
  }
  // Negated in 64 bits, because the magnitude 2147483648 does not fit int32_t.
  const int64_t signedValue =
      negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  Value = static_cast<int32_t>(signedValue);
  return 0;
}

int32_t cStrToDW(std::string_view s, uint32_t& Value) {
  uint64_t value = 0;
  if (!ReadDigits(s, 10, std::numeric_limits<uint32_t>::max(), value)) {
    return Fail(Value);
  }
  Value = static_cast<uint32_t>(value);
  return 0;
}

int32_t cStrToE(std::string_view s, double& Value) {
  double value = 0;
  bool ok = platform::TryStrToFloat(s, value, '.');
  // Runs only after the text has failed as it stands, and works on a copy, so "1,5" is tried again
  // as "1.5".
  if (!ok && s.find(',') != std::string_view::npos) {
    std::string pointed(s);
    for (char& c : pointed) {
      if (c == ',') {
        c = '.';
      }
    }
    ok = platform::TryStrToFloat(pointed, value, '.');
  }
  if (!ok || !std::isfinite(value)) {
    return Fail(Value);
  }
  Value = value;
  return 0;
}

int32_t cStrToBinHexDW(std::string_view s, uint32_t& Value) {
  uint32_t base = 0;
  if (s.starts_with("0b")) {
    base = 2;
  } else if (s.starts_with("0x")) {
    base = 16;
  }
  if (base == 0) {
    return cStrToDW(s, Value);
  }
  uint64_t value = 0;
  // After a prefix there is no way back to decimal: a bare "0x" leaves no digits and fails.
  if (!ReadDigits(s.substr(2), base, std::numeric_limits<uint32_t>::max(), value)) {
    return Fail(Value);
  }
  Value = static_cast<uint32_t>(value);
  return 0;
}

}  // namespace nelvo::interp
