#include "platform/FloatText.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace nelvo::platform {

namespace {
std::atomic<char> gDecimalSeparator{'.'};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

char DecimalSeparator() { return gDecimalSeparator.load(); }
void SetDecimalSeparator(char separator) { gDecimalSeparator.store(separator); }

std::string FloatToStr(double value, char separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  char buffer[64];
  // "%.15G" is locale-bound in C, to_chars is not.
  auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, res.ptr);
  std::string out;
  std::string mantissa = text;
  std::string exponent;
  if (auto e = text.find('e'); e != std::string::npos) {
    mantissa = text.substr(0, e);
    exponent = text.substr(e + 1);
  }
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  }
  for (char c : mantissa) out += (c == '.') ? separator : c;
  if (!exponent.empty()) {
    // Delphi style: "E-5", "E+20" becomes "E20", no leading zeros.
    bool negative = exponent[0] == '-';
    size_t start = (exponent[0] == '-' || exponent[0] == '+') ? 1 : 0;
    while (start + 1 < exponent.size() && exponent[start] == '0') ++start;
    out += negative ? "E-" : "E";
    out += exponent.substr(start);
  }
  return out;
}

namespace {

// Powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common short form of program text, "-12.345": an optional minus, digits
// with at most one separator, nothing else. When the digits fit in 53 bits
// and the fraction in 22 places, one exact division gives the correctly
// rounded double, the one from_chars gives. Anything else is left to it.
bool TryPlainDecimal(std::string_view s, char separator, double& value) {
  size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  uint64_t mantissa = 0;
  int digits = 0;
  int fraction = 0;
  bool sawSeparator = false;
  bool sawDigit = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      sawDigit = true;
      if (sawSeparator) ++fraction;
      if (mantissa != 0 || c != '0') {
        if (++digits > 19) return false;
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      }
    } else if (c == separator && !sawSeparator) {
      sawSeparator = true;
    } else {
      return false;
    }
  }
  constexpr uint64_t kExactMantissa = uint64_t{1} << 53;
  if (!sawDigit || mantissa > kExactMantissa || fraction > 22) return false;
  const double magnitude = static_cast<double>(mantissa) / kExactPowers[fraction];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool TryStrToFloat(std::string_view text, double& value, char separator) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  if (begin == end) return false;
  std::string_view trimmed = text.substr(begin, end - begin);
  if (trimmed[0] == '+') trimmed.remove_prefix(1);
  if (trimmed.empty()) return false;
  if (TryPlainDecimal(trimmed, separator, value)) return true;
  std::string s(trimmed);
  bool sawSeparator = false;
  bool sawDigit = false;
  for (char& c : s) {
    if (c == separator) {
      if (sawSeparator) return false;
      sawSeparator = true;
      c = '.';
    } else if (c == '.') {
      return false;  // a point that is not the separator
    } else if (c >= '0' && c <= '9') {
      sawDigit = true;
    } else if (c == 'e' || c == 'E') {
      break;
    }
  }
  if (!sawDigit) return false;
  double parsed = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(parsed)) {
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace nelvo::platform
