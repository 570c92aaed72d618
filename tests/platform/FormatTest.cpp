/*
 * Fills text patterns with typed arguments and compares the result with tables. The tables are
 * grouped by whole numbers, reals and texts, after a first mix of everyday patterns. A helper
 * passes each row's arguments on, and the same helper is used for the malformed patterns, which
 * must raise a conversion error. Two error messages are also compared word for word.
 */
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace nelvo::platform {
namespace {

// In the table of failing patterns the expected text stays empty, because the call must not
// return.
struct Case {
  std::string pattern;
  std::vector<FormatArg> args;
  std::string expected;
};

// Format takes an initializer list; the table holds vectors.
std::string Apply(const Case& c, char separator = '.') {
  // An initializer list cannot be built from a vector at run time, so each length has its own
  // call. The last branch passes exactly four arguments; a table row with more would need another
  // case.
  switch (c.args.size()) {
    case 0:
      return Format(c.pattern, {}, separator);
    case 1:
      return Format(c.pattern, {c.args[0]}, separator);
    case 2:
      return Format(c.pattern, {c.args[0], c.args[1]}, separator);
    case 3:
      return Format(c.pattern, {c.args[0], c.args[1], c.args[2]}, separator);
    default:
      return Format(c.pattern, {c.args[0], c.args[1], c.args[2], c.args[3]}, separator);
  }
}

TEST(FormatTest, PatternsOfTheSystem) {
  // Precision on a whole number means least digits, filled with zeros: "%.4x" turns 0x409 into
  // 0409. A star takes the number from the arguments, so {5, 1234} gives 01234. Neither width nor
  // precision cuts a number that is too long. A plain %f shows two decimals, and a value that
  // rounds to zero loses its minus sign, as -0.04 does.
  const std::vector<Case> cases = {
      {"set feed to F%d", {1500}, "set feed to F1500"},
      {"%6d", {42}, "    42"},
      {"%6d", {-42}, "   -42"},
      {"%6d", {12345678}, "12345678"},
      {"Contour%3.3u", {1}, "Contour001"},
      {"Drill%3.3u", {1234}, "Drill1234"},
      {"%.*d", {5, 0}, "00000"},
      {"%.*d", {5, 1234}, "01234"},
      {"%.*d", {5, 123456}, "123456"},
      {"%.6d", {-12}, "-000012"},
      {"%.4x%.4x", {0x409, 0x4E4}, "040904E4"},
      {"%d.%d.%d.%d", {1, 0, 2, 15}, "1.0.2.15"},
      {"%s : %s", {"12.03.2024 10:15", "Fehler"}, "12.03.2024 10:15 : Fehler"},
      {"@X<_O X,%-8.2f>", {1.5}, "@X<_O X,1.50    >"},
      {"Point: %8.3f %8.3f %8.3f ", {-3.14159, 0.0, 1234.5}, "Point:   -3.142    0.000 1234.500 "},
      {" %9.3f ", {2.0}, "     2.000 "},
      {"x1=%f over  %f", {1.0 / 3, 10}, "x1=0.33 over  10.00"},
      {"%.2f KB/s", {12.5}, "12.50 KB/s"},
      {" X=%3.1f  Y=%3.1f", {7.25, -0.04}, " X=7.2  Y=0.0"},
      {"100%%", {}, "100%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Apply(c), c.expected) << c.pattern;
}

TEST(FormatTest, WholeNumbers) {
  const std::int64_t minInt64 = std::numeric_limits<std::int64_t>::min();
  // The argument's own type decides how it prints, not only the letter: the largest unsigned
  // 64-bit value stays positive under %d. A negative width from a star aligns to the left, so {-5,
  // 42} gives 42 and three spaces. Hex digits are upper case for both x and X.
  const std::vector<Case> cases = {
      {"%d", {minInt64}, "-9223372036854775808"},
      {"%d", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
      {"%u", {-1}, "4294967295"},  // an int keeps its 32-bit pattern
      {"%u", {std::int64_t{-1}}, "18446744073709551615"},
      {"%x", {255}, "FF"},
      {"%X", {-1}, "FFFFFFFF"},
      {"%D|%5U", {7, 8u}, "7|    8"},
      {"%d", {static_cast<unsigned char>(200)}, "200"},
      {"%*d|%*d", {5, 42, -5, 42}, "   42|42   "},
      {"%-5d|", {-3}, "-3   |"},
      {"%.0d", {0}, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Apply(c), c.expected) << c.pattern;
}

TEST(FormatTest, Reals) {
  // A value that lies exactly halfway goes to the even digit: 0.25 gives 0.2, 0.75 gives 0.8, and
  // -999.5 without decimals gives -1,000. For %e and %g the precision counts all significant
  // digits, so "%.3e" shows -1.23E-004. Width still applies to NAN, but precision does not.
  const std::vector<Case> cases = {
      // Decimals round the exact binary value: 2.675 is 2.67499999...
      {"%.2f", {2.675}, "2.67"},
      {"%.1f", {0.25}, "0.2"},
      {"%.1f", {0.75}, "0.8"},
      {"%.0f", {-2.5}, "-2"},
      {"%.2f", {-0.001}, "0.00"},
      {"%.1f", {3}, "3.0"},
      {"%f", {1e20}, "100000000000000000000.00"},
      {"%e", {12345.678}, "1.23456780000000E+004"},
      {"%.3e", {-0.00012345}, "-1.23E-004"},
      {"%g", {1e20}, "1E20"},
      {"%g", {0.5}, "0.5"},
      {"%.3g", {1234.5}, "1.23E3"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%.0n", {-999.5}, "-1,000"},
      {"%8.2f|%f",
       {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()},
       "     NAN|-INF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Apply(c), c.expected) << c.pattern;
}

TEST(FormatTest, TextsIndexesAndWidths) {
  // An index also moves the position for what follows: after "%0:s" the plain %s takes argument 1,
  // which gives "b a b". Padding counts characters as well, so "Größe" with its 5 characters gets
  // one space to reach 6, although it has 7 bytes in UTF-8. A null text pointer prints as nothing.
  const std::vector<Case> cases = {
      {"%.3s", {"Größe"}, "Grö"},  // cut by characters, not bytes
      {"%-6s|%6s", {"Größe", std::string("ab")}, "Größe |    ab"},
      {"%s%s", {'A', std::string_view("bc")}, "Abc"},
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"%s", {static_cast<const char*>(nullptr)}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Apply(c), c.expected) << c.pattern;
}

TEST(FormatTest, SeparatorIsTheGivenOneOrTheProcesses) {
  EXPECT_EQ(Format("%.2f", {1.5}, ','), "1,50");
  // As the comma now marks the decimals, the groups are divided by a point.
  EXPECT_EQ(Format("%n", {1234.5}, ','), "1.234,50");
  EXPECT_EQ(Format("%e", {1.5}, ','), "1,50000000000000E+000");
  SetDecimalSeparator(',');
  std::string text = Format("%.3f", {-0.5});
  SetDecimalSeparator('.');
  EXPECT_EQ(text, "-0,500");
  EXPECT_EQ(Format("%.3f", {-0.5}), "-0.500");
}

TEST(FormatTest, MismatchMissingOrMalformedRaises) {
  // The rows cover arguments of the wrong kind, too few arguments, a star fed with a text,
  // patterns that end early, an unknown letter, an oversized width and an index past the end. No
  // conversion is attempted: the text "12" is refused for %d, and the whole number 5 for %s.
  const std::vector<Case> cases = {
      {"%d", {"12"}, ""},  {"%d", {1.5}, ""},  {"%x", {1.5}, ""}, {"%s", {5}, ""},
      {"%f", {"1.5"}, ""}, {"%d %d", {1}, ""}, {"%s", {}, ""},    {"%*d", {"5", 1}, ""},
      {"%", {}, ""},       {"%5", {1}, ""},    {"%q", {1}, ""},   {"%99999999d", {1}, ""},
      {"%3:d", {1}, ""},
  };
  for (const auto& c : cases)
    EXPECT_THROW(Apply(c), EConvertError) << c.pattern;
  try {
    Format("F%d", {"x"});
    // Reached only if no error was raised; without it a silent success would pass.
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Format 'F%d' invalid or incompatible with argument");
  }
  try {
    Format("F%d", {});
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "No argument for format 'F%d'");
  }
}

}  // namespace
}  // namespace nelvo::platform
