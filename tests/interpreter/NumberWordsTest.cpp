/*
 * Checks how program text is read as a signed or unsigned 32-bit integer, as a binary or
 * hexadecimal value and as a real number. Each test runs a table of texts through the conversions,
 * which return 0 when the whole text is a number in range and 1 otherwise, and hand the value back
 * through a reference. A refused text leaves 0 there.
 */
#include "interpreter/NumberWords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/FloatText.h"

namespace nelvo::interp {
namespace {

TEST(NumberWordsTest, Integers) {
  struct Case {
    std::string text;
    int32_t result, value;
  };
  const Case cases[] = {
      {"10", 0, 10},
      {"-7", 0, -7},
      {"+7", 0, 7},
      {"007", 0, 7},
      {"2147483647", 0, 2147483647},
      {"-2147483648", 0, -2147483647 - 1},
      {"2147483648", 1, 0},
      {"100.5", 1, 0},
      {"", 1, 0},
      {"-", 1, 0},
      {"1O", 1, 0},
      {"0x10", 1, 0},  // decimal only
      {"$10", 1, 0},
      {" 5", 1, 0},
  };
  for (const Case& c : cases) {
    // No case expects 99, so a failed reading has to write its 0; a conversion that left the
    // variable alone would fail here.
    int32_t value = 99;
    EXPECT_EQ(cStrToI(c.text, value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(NumberWordsTest, UnsignedAndBinHexValues) {
  // Each reading's result and value; a failed reading leaves 0.
  struct Case {
    std::string text;
    int32_t decimal;
    uint32_t decimalValue;
    int32_t binHex;
    uint32_t binHexValue;
  };
  const Case cases[] = {
      {"7", 0, 7, 0, 7},
      {"4294967295", 0, 4294967295u, 0, 4294967295u},
      {"4294967296", 1, 0, 1, 0},
      {"-1", 1, 0, 1, 0},
      {"0b101", 1, 0, 0, 5},
      {"0x1F", 1, 0, 0, 31},
      {"0xffffffff", 1, 0, 0, 4294967295u},
      {"0x100000000", 1, 0, 1, 0},
      {"0b", 1, 0, 1, 0},
      {"0x", 1, 0, 1, 0},
      {"0b102", 1, 0, 1, 0},
      {"0xZZ", 1, 0, 1, 0},
      {"0X1F", 1, 0, 1, 0},  // lower-case prefixes only
      {"0b" + std::string(32, '1'), 1, 0, 0, 4294967295u},
      {"0b1" + std::string(32, '0'), 1, 0, 1, 0},
      {"0b000" + std::string(32, '1'), 1, 0, 0, 4294967295u},
  };
  for (const Case& c : cases) {
    uint32_t decimal = 99;
    EXPECT_EQ(cStrToDW(c.text, decimal), c.decimal) << c.text;
    EXPECT_EQ(decimal, c.decimalValue) << c.text;
    // The value decides, not the number of digits: 1 followed by 32 zeros needs 33 bits and is
    // refused, while three leading zeros before 32 ones make 35 digits that still fit.
    uint32_t binHex = 99;
    EXPECT_EQ(cStrToBinHexDW(c.text, binHex), c.binHex) << c.text;
    EXPECT_EQ(binHex, c.binHexValue) << c.text;
  }
}

TEST(NumberWordsTest, Reals) {
  struct Case {
    std::string text;
    int32_t result;
    double value;
  };
  const Case cases[] = {
      {"12.5", 0, 12.5}, {"-0.25", 0, -0.25}, {"1,5", 0, 1.5}, {"5", 0, 5},
      {"1e3", 0, 1000},  {"", 1, 0},          {"1O", 1, 0},    {"1.5.5", 1, 0},
      {"1e999", 1, 0},   {"nan", 1, 0},       {"inf", 1, 0},
  };
  // Program text reads the same whatever the process's separator is.
  platform::SetDecimalSeparator(',');
  for (const Case& c : cases) {
    double value = 99;
    EXPECT_EQ(cStrToE(c.text, value), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // The separator outlives this test, so it goes back to the point for whatever runs next. The
  // loop uses EXPECT and not ASSERT, so a failed case does not skip this line.
  platform::SetDecimalSeparator('.');
}

}  // namespace
}  // namespace nelvo::interp
