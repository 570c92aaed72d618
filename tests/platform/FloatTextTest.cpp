/*
 * Checks how reals are written as short text and how text is read back with a chosen decimal
 * separator. The reader is compared with a plain reference built on from_chars, first over a table
 * of edge cases and then over many random decimals. Both must agree on whether a text is accepted
 * and on every bit of the result.
 */
#include "platform/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace nelvo::platform {
namespace {

TEST(FloatTextTest, ShortestGeneralForm) {
  EXPECT_EQ(FloatToStr(1.5, '.'), "1.5");
  EXPECT_EQ(FloatToStr(-3, '.'), "-3");
  // The sum is stored as 0.30000000000000004; the text keeps fewer digits than that and so shows
  // 0.3.
  EXPECT_EQ(FloatToStr(0.1 + 0.2, '.'), "0.3");
  EXPECT_EQ(FloatToStr(1.5, ','), "1,5");
  EXPECT_EQ(FloatToStr(1e20, '.'), "1E20");
  EXPECT_EQ(FloatToStr(123456.789, '.'), "123456.789");
  double v = 0;
  EXPECT_TRUE(TryStrToFloat("1,5", v, ','));
  EXPECT_DOUBLE_EQ(v, 1.5);
  // With a comma as separator a point is an error, not a second way to write it. The next two
  // lines refuse a word for infinity and a number too large for a double.
  EXPECT_FALSE(TryStrToFloat("1.5", v, ','));
  EXPECT_FALSE(TryStrToFloat("inf", v, '.'));
  EXPECT_FALSE(TryStrToFloat("1e999", v, '.'));
  EXPECT_TRUE(TryStrToFloat(" -2.5E-3 ", v, '.'));
  EXPECT_DOUBLE_EQ(v, -2.5e-3);
}

// The reader as it was before its short-decimal path: every text through
// from_chars. The fast reader must agree with it bit for bit.
bool ReferenceStrToFloat(std::string_view text, double& value, char separator) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  if (begin == end) return false;
  std::string s(text.substr(begin, end - begin));
  // from_chars takes no leading plus, so one is removed here. As a result "+-1" reads as -1, while
  // "++1" still has a plus left and fails.
  if (s[0] == '+') s.erase(0, 1);
  if (s.empty()) return false;
  bool sawSeparator = false;
  bool sawDigit = false;
  // The separator is tested before the point, so a point is accepted when it is itself the
  // separator. Scanning stops at the exponent, which means that digits after the e do not count as
  // digits of the number: "e5" is refused.
  for (char& c : s) {
    if (c == separator) {
      if (sawSeparator) return false;
      sawSeparator = true;
      c = '.';
    } else if (c == '.') {
      return false;
    } else if (c >= '0' && c <= '9') {
      sawDigit = true;
    } else if (c == 'e' || c == 'E') {
      break;
    }
  }
  // Refuses "inf" and "nan", which from_chars would accept, along with a bare sign or separator.
  if (!sawDigit) return false;
  double parsed = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::general);
  // The whole text has to be used up: "1x" stops at the x and "2.5e" at the e, and both are
  // refused. The value is assigned only after this check, so a failed read leaves the caller's
  // variable alone.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(parsed)) {
    return false;
  }
  value = parsed;
  return true;
}

void ExpectSameAsReference(const std::string& text, char separator) {
  // Both variables start from the same arbitrary number, so the comparison of bits also holds for
  // a refused text, provided that neither reader touched its output.
  double fast = 7.25;
  double reference = 7.25;
  const bool fastOk = TryStrToFloat(text, fast, separator);
  const bool referenceOk = ReferenceStrToFloat(text, reference, separator);
  ASSERT_EQ(fastOk, referenceOk) << '"' << text << "\" separator " << separator;
  // Comparing bits tells -0 from 0, which == on doubles would treat as equal.
  ASSERT_EQ(std::bit_cast<uint64_t>(fast), std::bit_cast<uint64_t>(reference))
      << '"' << text << "\" separator " << separator;
}

// One example from the table: 9007199254740993 is 2^53 + 1 and lies halfway between two doubles,
// so it reads as 9007199254740992, the even one. Each text is tried with both separators, which
// turns "1.5" into a refusal in the second pass and "1,5" into one in the first.
TEST(FloatTextTest, ReadsBitForBitAsFromChars) {
  // Signs and zeros, the edges of 53 bits and of 22 places, leading zeros,
  // halfway cases, bare separators, stray characters and exponents.
  const std::vector<std::string> table = {
      "0", "-0", "+0", "-0.0", "0.", ".0", ".", "-.", "+", "-", "+-1", "-+1", "--1", "++1",
      "1.", ".5", "-.5", "1..5", "1.5.", " 1.5", "1.5 ", "\t-2.25\r\n", "1 5", "0.1", "0.3",
      "-123.456", "9007199254740992", "9007199254740993", "9007199254740991.5",
      "900719925474099.3", "18446744073709551615", "18446744073709551616",
      "99999999999999999999", "1234567890123456789", "12345678901234567890",
      "0.0000000000000000000001", "0.00000000000000000000001", "1.0000000000000000000000",
      "0.1000000000000000000000", "4503599627370496.5", "4503599627370497.5",
      "2.2250738585072014", "1.7976931348623157", "179769313486231570000000",
      "0000000000000000000000000012.5", "-00.000", "1e5", "1E-5", "2.5e", "1x", "x1",
      "0x10", "inf", "nan", "1,5", "1,5,", ",5", "12,", "1.5,", "1,5.", "9999999999999.999",
      "0.30000000000000004", "123456789.123456789", "1.00000000000000011102230246251565"};
  for (const std::string& text : table) {
    ExpectSameAsReference(text, '.');
    ExpectSameAsReference(text, ',');
  }
}

TEST(FloatTextTest, RandomDecimalsReadAsFromChars) {
  // The fixed seed gives the same engine output on every run, so a failing text can be produced
  // again.
  std::mt19937_64 random(20261227);
  std::uniform_int_distribution<int> length(1, 24);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> pick(0, 99);
  for (int n = 0; n < 200000; ++n) {
    std::string text;
    if (pick(random) < 40) text += '-';
    const int digits = length(random);
    // A position equal to the number of digits is never reached in the loop below, so those texts
    // are whole numbers. Position 0 puts the point before the first digit.
    const int point = std::uniform_int_distribution<int>(0, digits)(random);
    for (int i = 0; i < digits; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + digit(random));
    }
    // Now and then the forms the fast path leaves alone.
    const int odd = pick(random);
    // About 3 texts in 100 get an exponent and 1 in 100 a trailing point, which is a second point,
    // and so a refusal, if the text already has one.
    if (odd < 3) text += "e-7";
    if (odd == 3) text += '.';
    ExpectSameAsReference(text, '.');
  }
}

}  // namespace
}  // namespace nelvo::platform
