#include "platform/FloatText.h"

#include <atomic>
#include <charconv>
#include <cmath>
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

bool TryStrToFloat(std::string_view text, double& value, char separator) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  if (begin == end) return false;
  std::string s(text.substr(begin, end - begin));
  if (s[0] == '+') s.erase(0, 1);
  if (s.empty()) return false;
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
