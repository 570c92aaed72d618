/*
 * Checks the conversions between numbers and text used for listings and for reading program
 * values. Formatting has fixed widths and cuts what is too long. Reading comes in two styles: some
 * functions turn malformed text into 0, others throw or report failure, so callers must know which
 * one they use. Float reading depends on the process-wide decimal separator, which the tests
 * switch through a scope object.
 */
#include "core/Convert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FloatText.h"

namespace nelvo::core {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

// Sets the process's decimal separator for one scope and puts "." back.
class SeparatorScope {
public:
  explicit SeparatorScope(char separator) { platform::SetDecimalSeparator(separator); }
  // Sets the point rather than the earlier value, so an inner scope would also end the effect of
  // an outer one.
  ~SeparatorScope() { platform::SetDecimalSeparator('.'); }
  // A copy would reset the separator when it is destroyed, while the first scope is still in use.
  SeparatorScope(const SeparatorScope&) = delete;
  SeparatorScope& operator=(const SeparatorScope&) = delete;
};

// FormatTo5 keeps the last five digits behind the sign, so 123456 gives 23456 and the smallest
// int32_t gives -83648. BToS2 and ItoS2 keep the front instead. ItoS2 puts a zero before anything
// below 10, negatives included, and then cuts to four characters: -123 becomes 0-123 and ends as
// 0-12.
TEST(ConvertTest, NumberTexts) {
  struct Case {
    std::string got, want;
  };
  const Case cases[] = {
      {WtoS5(0), "00000"},
      {WtoS5(7), "00007"},
      {WtoS5(99), "00099"},
      {WtoS5(999), "00999"},
      {WtoS5(9999), "09999"},
      {WtoS5(10000), "10000"},
      {WtoS5(65535), "65535"},
      {FormatTo5(0), "00000"},
      {FormatTo5(12), "00012"},
      {FormatTo5(-7), "-00007"},
      {FormatTo5(99999), "99999"},
      {FormatTo5(123456), "23456"},
      {FormatTo5(-123456), "-23456"},
      {FormatTo5(std::numeric_limits<int32_t>::min()), "-83648"},
      {BToS2(0), "00"},
      {BToS2(5), "05"},
      {BToS2(42), "42"},
      {BToS2(255), "25"},
      {ItoS(-2147483647 - 1), "-2147483648"},
      {ItoS(0), "0"},
      {ItoS2(7), "07"},
      {ItoS2(12), "12"},
      {ItoS2(100), "100"},
      {ItoS2(12345), "1234"},
      {ItoS2(-5), "0-5"},
      {ItoS2(-123), "0-12"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.want);
}

TEST(ConvertTest, RToSIsFixedPointWithAPointAndElevenCharactersAtMost) {
  struct Case {
    long double r;
    uint8_t width, decimals;
    std::string want;
  };
  const Case cases[] = {
      {3.14159L, 8, 3, "   3.142"},
      {2000, 4, 0, "2000"},
      {150, 4, 0, " 150"},
      {12.345L, 3, 2, "12.35"},  // wider than asked: never cut below the width
      {-1.5L, 0, 1, "-1.5"},
      {0.004L, 6, 2, "  0.00"},
      {2.5L, 1, 0, "2"},  // exact halves go to even
      {123456789.125L, 0, 3, "123456789.1"},
      {1, 15, 2, "           "},  // padding counts towards the 11
  };
  // The separator is a comma here to show that RToS writes a point regardless.
  const SeparatorScope comma(',');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(RToS(c.r, c.width, c.decimals), c.want);
  }
  // The digits before the point alone exceed the limit, so only the first 11 remain.
  EXPECT_EQ(RToS(1e300L, 0, 2), "10000000000");
}

// Leading blanks, a sign and the hex prefixes $, x and 0X are accepted, but a trailing blank is
// not. Hex may fill all 32 bits, so $FFFFFFFF wraps to -1, while the decimal 2147483648 is out of
// range and gives 0. Callers cannot tell such a 0 from a real one.
TEST(ConvertTest, IntegerTextsReadAsZeroWhenMalformed) {
  struct Case {
    const char* text;
    int32_t want;
  };
  const Case cases[] = {
      {"42", 42},
      {"  -17", -17},
      {"+8", 8},
      {"$1F", 31},
      {"x10", 16},
      {"0X10", 16},
      {"$FFFFFFFF", -1},
      {"12x", 0},
      {"", 0},
      {"1.5", 0},
      {"42 ", 0},
      {"2147483648", 0},
      {"-2147483648", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToW(c.text), c.want);
    EXPECT_EQ(StoL(c.text), c.want);
  }
}

// The text is tried as it stands and then with its points turned into commas. That second form can
// only be read while the comma is the separator.
TEST(ConvertTest, StrToERetriesWithCommas) {
  EXPECT_DOUBLE_EQ(StrToE("12.5"), 12.5);
  EXPECT_DOUBLE_EQ(StrToE(" -0.25 "), -0.25);
  EXPECT_DOUBLE_EQ(StrToE("abc"), 0);
  EXPECT_DOUBLE_EQ(StrToE(""), 0);
  EXPECT_DOUBLE_EQ(StrToE("1.2.3"), 0);
  // Under a point separator the second try cannot help a comma text.
  EXPECT_DOUBLE_EQ(StrToE("12,5"), 0);

  const SeparatorScope comma(',');
  EXPECT_DOUBLE_EQ(StrToE("12,5"), 12.5);
  EXPECT_DOUBLE_EQ(StrToE("12.5"), 12.5);  // the second try
  EXPECT_DOUBLE_EQ(StrToE("abc"), 0);
}

TEST(ConvertTest, TryStrToETellsNoNumberFromZero) {
  // Starts at 7 so that reading 0 proves the value was written.
  double value = 7;
  EXPECT_TRUE(TryStrToE("0", value));
  EXPECT_DOUBLE_EQ(value, 0);
  for (const char* text : {"", "-", ".", "1.2.3", "1-2"}) {
    EXPECT_FALSE(TryStrToE(text, value)) << text;
  }
  const SeparatorScope comma(',');
  // The retry with commas works here as in StrToE.
  EXPECT_TRUE(TryStrToE("105.41", value));
  EXPECT_DOUBLE_EQ(value, 105.41);
}

// The characters are read as binary digits from the left: 1021 counts as 1001, which is 9. Leading
// zeros do not use up the 32 places, so a text of 72 characters can still fit.
TEST(ConvertTest, BinaryTexts) {
  struct Case {
    std::string text;
    uint32_t want;
  };
  const Case cases[] = {
      {"000101", 5},
      {"1021", 9},  // other characters are zero digits
      {"", 0},
      {"0000", 0},
      {"1", 1},
      {std::string(32, '1'), 0xFFFFFFFFu},
      {std::string(40, '0') + "1" + std::string(31, '0'), 0x80000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BinToDWord(c.text), c.want);
  }
  // The leading 1 stands in the 33rd place, one more than a uint32_t holds.
  EXPECT_THROW(BinToDWord("1" + std::string(32, '0')), platform::ERangeError);
}

// An empty text gives 0, and both letter cases are read. Only significant digits count towards the
// limit of eight, so 00000000FF passes and 123456789 does not. Unlike the decimal readers, this
// one throws on a sign, a blank or a prefix.
TEST(ConvertTest, HexTexts) {
  EXPECT_EQ(HexToDWord(""), 0u);
  EXPECT_EQ(HexToDWord("1F"), 31u);
  EXPECT_EQ(HexToDWord("ff"), 255u);
  EXPECT_EQ(HexToDWord("80000000"), 0x80000000u);
  EXPECT_EQ(HexToDWord("FFFFFFFF"), 0xFFFFFFFFu);
  EXPECT_EQ(HexToDWord("00000000FF"), 255u);
  EXPECT_THAT([] { HexToDWord("zz"); },
              ThrowsMessage<platform::EConvertError>(StrEq("'zz' is not a valid integer value")));
  for (const char* bad : {"-1", "1F ", "0x1F", "123456789", " "}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(HexToDWord(bad), platform::EConvertError);
  }
}

// The result is 0 when the prefix matches and -1 when it does not, in which case the output keeps
// its old value. Only lower-case 0b and 0x match. A prefix without digits is accepted and yields
// 0.
TEST(ConvertTest, PrefixedBinaryAndHexValues) {
  struct Case {
    const char* text;
    int binResult;
    uint32_t binValue;
    int hexResult;
    uint32_t hexValue;
  };
  // A marker that no case produces, so an unwanted write to the output shows up.
  const uint32_t untouched = 777;
  const Case cases[] = {
      {"0x1F", -1, untouched, 0, 31},      {"0X1F", -1, untouched, -1, untouched},
      {"0b101", 0, 5, -1, untouched},      {"0B101", -1, untouched, -1, untouched},
      {"0b", 0, 0, -1, untouched},         {"0x", -1, untouched, 0, 0},
      {"0", -1, untouched, -1, untouched}, {"1b1", -1, untouched, -1, untouched},
      {"", -1, untouched, -1, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t binValue = untouched;
    uint32_t hexValue = untouched;
    EXPECT_EQ(isBin(c.text, binValue), c.binResult);
    EXPECT_EQ(binValue, c.binValue);
    EXPECT_EQ(isHex(c.text, hexValue), c.hexResult);
    EXPECT_EQ(hexValue, c.hexValue);
  }
  uint32_t value = untouched;
  // Here the prefix matches but the digits are bad, so the call throws instead of returning -1,
  // and still leaves the output alone.
  EXPECT_THROW(isHex("0xG1", value), platform::EConvertError);
  EXPECT_EQ(value, untouched);
}

// Right drops the given number of characters from the front and returns the rest, or an empty text
// when the count reaches past the end.
TEST(ConvertTest, RightAndReplaceCommas) {
  EXPECT_EQ(Right("X12.5", 1), "12.5");
  EXPECT_EQ(Right("X12.5", 0), "X12.5");
  EXPECT_EQ(Right("X12.5", 4), "5");
  EXPECT_EQ(Right("X12.5", 5), "");
  EXPECT_EQ(Right("X12.5", 300), "");
  EXPECT_EQ(Right("", 0), "");

  std::vector<std::string> lines{"G1 X1,5 Y2,25", "M30", "", ",,"};
  // Works on the lines in place. The result is a status, 0 for done and 1 for a null list, not a
  // count of replacements.
  EXPECT_EQ(ReplaceCommas(&lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"G1 X1.5 Y2.25", "M30", "", ".."}));
  EXPECT_EQ(ReplaceCommas(nullptr), 1);
}

}  // namespace
}  // namespace nelvo::core
