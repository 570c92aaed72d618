#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/FloatText.h"

namespace nelvo::platform {

// One argument of Format: a whole number, a real or a text. Pointers and
// bools do not convert, so a stray pointer cannot print as "1".
class FormatArg {
public:
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
      : narrow_(sizeof(T) <= 4) {
    if constexpr (std::signed_integral<T>) {
      value_ = static_cast<std::int64_t>(value);
    } else {
      value_ = static_cast<std::uint64_t>(value);
    }
  }
  FormatArg(double value) : value_(value) {}
  FormatArg(char value) : value_(std::string(1, value)) {}
  FormatArg(const char* value) : value_(std::string(value ? value : "")) {}
  FormatArg(std::string_view value) : value_(std::string(value)) {}
  FormatArg(std::string value) : value_(std::move(value)) {}
  FormatArg(bool) = delete;

  const std::variant<std::int64_t, std::uint64_t, double, std::string>& value() const {
    return value_;
  }
  // Came from a type of 32 bits or fewer: a negative one shows under %u and
  // %x as its 32-bit pattern (-1 is FFFFFFFF), not as a 64-bit one.
  bool narrow() const { return narrow_; }

private:
  std::variant<std::int64_t, std::uint64_t, double, std::string> value_;
  bool narrow_ = false;
};

// Run-time-library Format: "%" [index ":"] ["-"] [width] ["." precision] type,
// width and precision may be "*" (taken from the next argument).
//   d  whole number, precision = least digits (zero-filled after the sign)
//   u  whole number without sign; x, X  hexadecimal in capitals, precision as d
//   s  text, precision = most characters
//   f  fixed, precision = decimals (default 2); n  the same with thousands groups
//   e  scientific, precision = significant digits (default 15), exponent "E+000"
//   g  shortest of fixed and scientific, precision = significant digits (default 15)
//   %% a percent sign
// Reals take whole numbers too; anything else that does not match, a missing
// argument or a malformed specifier raises EConvertError. The decimals of a
// real are the exact decimal rounding of its binary value, whatever the locale.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args, char separator);
inline std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args = {}) {
  return Format(pattern, args, DecimalSeparator());
}

// The grouping character for a decimal separator: "," unless the separator
// is itself ",", then ".".
inline char ThousandSeparator(char decimalSeparator) {
  return decimalSeparator == ',' ? '.' : ',';
}

}  // namespace nelvo::platform
