/*
 * Turns numbers into fixed-width texts and texts into numbers. The writers build the plain digits
 * first and then pad or cut them. The readers come in two kinds: the decimal ones fall back to 0
 * or report false, while the binary and hexadecimal ones raise on input they refuse. isBin and
 * isHex only check the prefix and leave the digits to BinToDWord and HexToDWord, whose exceptions
 * pass through to the caller.
 */
#include "core/Convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/IntText.h"

namespace nelvo::core {

namespace {
constexpr size_t cRToSMaxLength = 11;
constexpr size_t cBinMaxDigits = 32;

std::string leftPad(std::string text, size_t width, char fill) {
  if (text.size() < width)
    text.insert(0, width - text.size(), fill);
  return text;
}

// Fixed point, "." always: to_chars ignores the locale, snprintf would not.
std::string fixedText(long double r, int decimals) {
  if (std::isnan(r))
    return "NAN";
  if (std::isinf(r))
    return r > 0 ? "INF" : "-INF";
  // 64 characters are enough for ordinary values. When to_chars runs out of room the buffer grows
  // fourfold, to 256, 1024 and so on, and the number is written again from the start.
  std::string buffer(64, '\0');
  for (;;) {
    auto res = std::to_chars(buffer.data(), buffer.data() + buffer.size(), r,
                             std::chars_format::fixed, decimals);
    if (res.ec == std::errc()) {
      buffer.resize(static_cast<size_t>(res.ptr - buffer.data()));
      return buffer;
    }
    // Huge values need thousands of integer digits.
    buffer.resize(buffer.size() * 4);
  }
}

bool hasLowerPrefix(std::string_view s, char letter) {
  return s.size() >= 2 && s[0] == '0' && s[1] == letter;
}
}  // namespace

std::string RToS(long double r, uint8_t anzVorDemKomma, uint8_t anzNullstellen) {
  // Padding comes before the cut, so a width above 11 loses characters on the right. 12.5 with
  // width 8 and 2 decimals gives three blanks and "12.50".
  std::string text = leftPad(fixedText(r, anzNullstellen), anzVorDemKomma, ' ');
  if (text.size() > cRToSMaxLength)
    text.resize(cRToSMaxLength);
  return text;
}

std::string ItoS(int32_t i) {
  return std::to_string(i);
}

std::string BToS2(uint8_t b) {
  std::string text = std::to_string(b);
  if (b < 10)
    return "0" + text;
  return text.substr(0, 2);
}

std::string WtoS5(uint16_t w) {
  return leftPad(std::to_string(w), 5, '0');
}

std::string ItoS2(int32_t i) {
  std::string text = std::to_string(i);
  if (i < 10)
    text.insert(0, 1, '0');
  return text.substr(0, 4);
}

std::string FormatTo5(int32_t i) {
  // 64 bits so that the lowest 32-bit value has an absolute value too.
  std::string digits = std::to_string(std::abs(static_cast<int64_t>(i)));
  // Digits are dropped from the front to keep the low end: 1234567 becomes "34567", and -42
  // becomes "-00042".
  if (digits.size() > 5)
    digits.erase(0, digits.size() - 5);
  digits = leftPad(digits, 5, '0');
  return i < 0 ? "-" + digits : digits;
}

int32_t StrToW(std::string_view s) {
  int32_t value = 0;
  return platform::TryStrToInt(s, value) ? value : 0;
}

int32_t StoL(std::string_view s) {
  return StrToW(s);
}

double StrToE(std::string_view s) {
  double value = 0;
  return TryStrToE(s, value) ? value : 0;
}

bool TryStrToE(std::string_view s, double& value) {
  const char separator = platform::DecimalSeparator();
  if (platform::TryStrToFloat(s, value, separator))
    return true;
  // The second try matters where the process uses a comma as separator: "1.5" is then read as
  // "1,5".
  std::string commas(s);
  std::replace(commas.begin(), commas.end(), '.', ',');
  return platform::TryStrToFloat(commas, value, separator);
}

uint32_t BinToDWord(std::string_view value) {
  // Leading zeros are dropped before the length check, so a long zero-filled text still passes.
  const size_t first = value.find_first_not_of('0');
  if (first == std::string_view::npos)
    return 0;
  const std::string_view digits = value.substr(first);
  if (digits.size() > cBinMaxDigits) {
    throw platform::ERangeError("'" + std::string(value) + "' has more than 32 binary digits");
  }
  uint32_t result = 0;
  for (size_t pos = 0; pos < digits.size(); ++pos) {
    // pos counts from the right end, which makes it the bit number too: "1010" sets bits 1 and 3
    // and gives 10.
    if (digits[digits.size() - 1 - pos] == '1')
      result |= uint32_t{1} << pos;
  }
  return result;
}

uint32_t HexToDWord(std::string_view hexNum) {
  if (hexNum.empty())
    return 0;
  int32_t value = 0;
  if (!platform::TryStrToInt("$" + std::string(hexNum), value)) {
    throw platform::EConvertError("'" + std::string(hexNum) + "' is not a valid integer value");
  }
  // The cast keeps the bit pattern, so a value read as -1 comes back as 0xFFFFFFFF.
  return static_cast<uint32_t>(value);
}

int isBin(std::string_view s, uint32_t& valueStr) {
  if (!hasLowerPrefix(s, 'b'))
    return -1;
  // The caller's variable is assigned only after the conversion has returned, so it keeps its old
  // value when BinToDWord raises. "0b101" gives 5, and "0b" alone gives 0.
  valueStr = BinToDWord(s.substr(2));
  return 0;
}

int isHex(std::string_view s, uint32_t& valueStr) {
  if (!hasLowerPrefix(s, 'x'))
    return -1;
  valueStr = HexToDWord(s.substr(2));
  return 0;
}

std::string Right(std::string_view s, size_t start) {
  if (start >= s.size())
    return {};
  return std::string(s.substr(start));
}

int ReplaceCommas(std::vector<std::string>* list) {
  if (list == nullptr)
    return 1;
  for (std::string& line : *list)
    std::replace(line.begin(), line.end(), ',', '.');
  return 0;
}

}  // namespace nelvo::core
