/*
 * Formats reals through digit patterns and compares the text with tables of expected results. The
 * tables cover required and optional digits, grouping, rounding, sections for negative and zero
 * values, quoted literals and scientific notation. The decimal separator is passed in or taken
 * from a process-wide setting. A second function that formats by kind, precision and digits
 * instead of a pattern is checked at the end.
 */
#include "platform/FormatFloat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace nelvo::platform {
namespace {

struct Case {
  std::string pattern;
  double value;
  std::string expected;
};

// The pattern and value are printed on a mismatch, since all rows share this one check.
void ExpectAll(const std::vector<Case>& cases, char separator = '.') {
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat(c.pattern, c.value, separator), c.expected)
        << c.pattern << " with " << c.value;
  }
}

// A 0 forces a digit and a # shows one only if needed, but whole digits beyond the pattern are
// never cut: 123456 in "#00000" stays 123456. After the point the last 0 decides, so "0.#####0"
// gives 0.001 all six decimals, while "0.0##" shows 1.2 as it is. Without a 0 before the point,
// 0.5 becomes ".5".
TEST(FormatFloatTest, PatternsOfTheSystem) {
  ExpectAll({
      {"#00000", 12, "00012"},
      {"#00000", -1, "-00001"},
      {"#00000", 123456, "123456"},
      {"#00000", 0, "00000"},
      {"#00000.00", 1.5, "00001.50"},
      {"#00000.00", -1, "-00001.00"},
      {"#00000.00", -1234567.891, "-1234567.89"},
      {"#0000.00", 3.14159, "0003.14"},
      {"###0.0", 1500, "1500.0"},
      {"###0.0", 0, "0.0"},
      {"##0.0", -0.26, "-0.3"},
      {"###0.00", 12.3, "12.30"},
      {"###0.000", -0.0005, "-0.001"},
      {"#0.000", 180, "180.000"},
      {"0.000", 1, "1.000"},
      {"0.0000", 0.00123456, "0.0012"},
      {"0000.0000", 12.5, "0012.5000"},
      {"00000.000000000", 1.5, "00001.500000000"},
      {"00000000", 101, "00000101"},
      {"000.0", 99.96, "100.0"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"#,##0.00", 999.999, "1,000.00"},
      {"#,##0.00", 12, "12.00"},
      {"0.0##", 1, "1.0"},
      {"0.0##", 1.23456, "1.235"},
      {"0.0##", 1.2, "1.2"},
      {"####0.0##", 12.3456, "12.346"},
      {"#0.###", 2.5, "2.5"},
      {"#0.###", 3, "3"},
      {"#0.###", 0.0004, "0"},
      {"###0.##", 0.999, "1"},
      {"#0.####", 1.23456, "1.2346"},
      {"#0.0##########", 1.0 / 3, "0.33333333333"},
      {"0.#####0", 0.001, "0.001000"},
      {"#.0", 0.5, ".5"},
      {"#.0", 12.34, "12.3"},
      {"#####.0#", 1234.5, "1234.5"},
      {"#####.0#", 1234.567, "1234.57"},
      {"#####.0#", 0, ".0"},
      {"0.000 mm", 2.5, "2.500 mm"},
  });
}

// Halves round away from zero on the value's 15 significant digits, so a
// value written with a 5 in the last shown place rounds up, unlike printf.
TEST(FormatFloatTest, HalvesRoundAwayFromZero) {
  // As an example, 1.005 is stored slightly below that value, but to 15 digits it is
  // 1.00500000000000 and so gives 1.01. There is only one rounding: 0.004999 goes straight to 0.00
  // and is not first raised to 0.005.
  ExpectAll({
      {"0", 0.5, "1"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0.0", 0.25, "0.3"},
      {"0.00", 1.005, "1.01"},
      {"0.00", 2.675, "2.68"},
      {"#0.00", -0.125, "-0.13"},
      {"0.00", 0.1 + 0.2, "0.30"},
      {"0.00", 0.004999, "0.00"},
      {"0.00", -0.001, "0.00"},  // no sign on a value that shows as zero
      {"0", 9.5, "10"},
  });
}

TEST(FormatFloatTest, SectionsLiteralsAndScientific) {
  // Sections stand for positive, negative and zero values in that order. A negative section of its
  // own gets no minus sign, which is why -1.5 shows as (1.50). A semicolon inside quotes does not
  // divide sections. In the exponent, E+ always shows a sign and E- only a minus, and the zeros
  // after it set the least number of digits: 1.235E+04 against 1.23E4.
  ExpectAll({
      {"0.00;(0.00)", -1.5, "(1.50)"},
      {"0.00;(0.00)", 1.5, "1.50"},
      {"0.00;(0.00);'zero'", 0, "zero"},
      {"0.00;;'zero'", -2, "-2.00"},  // an empty section falls back to the first
      {"'X=;'0.00", -1, "X=;-1.00"},
      {"\"#\"0", 7, "#7"},
      {"00-00", 1234, "12-34"},
      {"0.###E+00", 12345, "1.235E+04"},
      {"0.###E+00", 0.00012, "1.2E-04"},
      {"0.###E+00", 0, "0E+00"},
      {"0.00E-0", 12345, "1.23E4"},
      {"0.00e-0", -0.0012, "-1.20e-3"},
      {"0", 1e20, "100000000000000000000"},
      {"", 1.5, "1.5"},
  });
  // Values that are not finite ignore the pattern.
  EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatFloatTest, SeparatorIsTheGivenOneOrTheProcesses) {
  // Point and comma in the pattern only mark positions. With a comma as the decimal separator the
  // groups are divided by a point, so 1234.5 becomes 1.234,50.
  ExpectAll({{"#,##0.00", 1234.5, "1.234,50"}, {"#00000.00", -1, "-00001,00"}}, ',');
  SetDecimalSeparator(',');
  std::string text = FormatFloat("0.0", 2.25);
  // The setting holds for the whole process, so it is put back before the checks and later tests
  // see the point again.
  SetDecimalSeparator('.');
  EXPECT_EQ(text, "2,3");
  EXPECT_EQ(FormatFloat("0.0", 2.25), "2.3");
}

TEST(FormatFloatTest, FloatToStrFGivesTheThreeFormats) {
  struct Case {
    double value;
    TFloatFormat format;
    int precision, digits;
    const char* text;
  };
  // In the general format the third number is the significant digits and the fourth the least
  // exponent digits: 1e12 needs 13 whole digits, more than 12, and turns to 1E12, while 1.5e-7
  // with 2 gives E-07. In the exponent format 4 and 3 give 1.235E+003. In the fixed format the
  // fourth is the decimals, but 12345 has more whole digits than a precision of 3 allows and falls
  // back to 1.23E+4.
  const Case cases[] = {
      {0, TFloatFormat::ffGeneral, 12, 1, "0"},
      {2.5, TFloatFormat::ffGeneral, 12, 1, "2.5"},
      {-1234.5678, TFloatFormat::ffGeneral, 6, 0, "-1234.57"},
      {1e12, TFloatFormat::ffGeneral, 12, 1, "1E12"},
      {1.5e-7, TFloatFormat::ffGeneral, 12, 2, "1.5E-07"},
      {0.00012, TFloatFormat::ffGeneral, 12, 1, "0.00012"},
      {100, TFloatFormat::ffGeneral, 12, 1, "100"},
      {1234.56, TFloatFormat::ffExponent, 4, 3, "1.235E+003"},
      {-0.5, TFloatFormat::ffExponent, 3, 0, "-5.00E-1"},
      {2.25, TFloatFormat::ffFixed, 12, 3, "2.250"},
      {-0.0001, TFloatFormat::ffFixed, 12, 2, "0.00"},
      {12345, TFloatFormat::ffFixed, 3, 1, "1.23E+4"},
      {9.995, TFloatFormat::ffFixed, 12, 0, "10"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text) << c.value;
  EXPECT_EQ(FloatToStrF(2.5, TFloatFormat::ffFixed, 12, 1, ','), "2,5");
}

}  // namespace
}  // namespace nelvo::platform
