/*
 * Checks how a command line is cut into words and how a word's text is turned into a number.
 * Splitting drops comments and keeps quoted text together, while the conversions either accept the
 * whole text or throw EConvertError. The float conversion takes a point or a comma, whichever
 * separator the platform is set to.
 */
#include "core/GCodeWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FloatText.h"

namespace nelvo::core {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(GCodeWordsTest, LinesSplitIntoWords) {
  EXPECT_THAT(SplitCommandWords("G00\tX1   Y2 ; comment X3"), ElementsAre("G00", "X1", "Y2"));
  // The quotes drop out of the word, and the space between them no longer splits it.
  EXPECT_THAT(SplitCommandWords("@\"two words\" G01"), ElementsAre("@two words", "G01"));
  EXPECT_THAT(SplitCommandWords("@\"open to the end"), ElementsAre("@open to the end"));
  EXPECT_THAT(SplitCommandWords("X1 @"), ElementsAre("X1", "@"));
  EXPECT_THAT(SplitCommandWords(" ;G00"), IsEmpty());
  EXPECT_THAT(SplitCommandWords(""), IsEmpty());
  // Long lines are split whole.
  const std::string longLine = std::string(300, ' ') + "X1 " + std::string(300, 'Y');
  EXPECT_THAT(SplitCommandWords(longLine), ElementsAre("X1", std::string(300, 'Y')));
}

TEST(GCodeWordsTest, ValuesAreStrict) {
  EXPECT_EQ(StrictStrToFloat("12.5"), 12.5);
  EXPECT_EQ(StrictStrToFloat("12,5"), 12.5);
  EXPECT_EQ(StrictStrToFloat("-1e3"), -1000);
  EXPECT_EQ(StrictStrToInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(StrictStrToInt("+2147483647"), INT32_MAX);
  EXPECT_EQ(StrictStrToDWord("4294967295"), UINT32_MAX);
  EXPECT_EQ(StrictStrToBinHexDWord("0b101"), 5u);
  EXPECT_EQ(StrictStrToBinHexDWord("0x1F"), 31u);
  EXPECT_EQ(StrictStrToBinHexDWord("12"), 12u);
  for (const char* text : {"", "5O", "1.2,5", " 1", "nan", "1e999"}) {
    EXPECT_THROW(StrictStrToFloat(text), platform::EConvertError) << text;
  }
  // 2147483648 is one above INT32_MAX and -2147483649 one below INT32_MIN, so overflow throws
  // instead of wrapping.
  for (const char* text : {"", "-", "1.5", "0x10", "$10", "2147483648", "-2147483649", " 1"}) {
    EXPECT_THROW(StrictStrToInt(text), platform::EConvertError) << text;
  }
  // The prefixes need at least one valid digit after them, and a sign or a capital B is refused.
  for (const char* text : {"-1", "+1", "4294967296", "0b", "0x", "0b12", "0xZZ", "0B1",
                           "0b111111111111111111111111111111111"}) {
    EXPECT_THROW(StrictStrToBinHexDWord(text), platform::EConvertError) << text;
  }
}

TEST(GCodeWordsTest, ValuesDoNotDependOnTheDecimalSeparator) {
  platform::SetDecimalSeparator(',');
  EXPECT_EQ(StrictStrToFloat("12.5"), 12.5);
  EXPECT_EQ(StrictStrToFloat("12,5"), 12.5);
  // The separator outlives this test, so it is put back before others run.
  platform::SetDecimalSeparator('.');
}

}  // namespace
}  // namespace nelvo::core
