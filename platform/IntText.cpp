/*
 * Reads one number in a single pass from left to right: blanks, a sign, a prefix, then digits to
 * the very end of the text. The prefix chooses between two digit loops, one that gathers a 32-bit
 * pattern and one that builds a decimal magnitude. The caller's value is set only on success.
 */
#include "platform/IntText.h"

namespace nelvo::platform {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= text.size()) return false;
  if (hex) {
    uint64_t bits = 0;
    size_t digits = 0;
    for (; i < text.size(); ++i) {
      int d = hexDigit(text[i]);
      if (d < 0) return false;
      bits = bits * 16 + static_cast<uint64_t>(d);
      // Leading zeros leave bits at 0 and are not counted, so "$00000000FF" still gives 255; the
      // ninth digit after them is refused.
      if (bits != 0 && ++digits > 8) return false;
    }
    uint32_t pattern = static_cast<uint32_t>(bits);
    if (negative) pattern = 0u - pattern;
    value = static_cast<int32_t>(pattern);
    return true;
  }
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    // 2147483648 must pass here so that "-2147483648" can be read; without the minus the range
    // check below refuses it.
    if (magnitude > 2147483648LL) return false;
  }
  int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > INT32_MAX || signedValue < INT32_MIN) return false;
  value = static_cast<int32_t>(signedValue);
  return true;
}

}  // namespace nelvo::platform
