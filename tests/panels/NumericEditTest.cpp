/*
 * Tests the number entry logic for whole and floating point fields, independent of any widget.
 * Both cores hold text, a stored value and a range, and offer several reads that differ in how
 * they treat bad, unfinished or out-of-range text. The fixtures count calls of onTextChanged,
 * which lets the tests show that repeating a setting does not rewrite the text. Key filtering and
 * separator handling are static functions and need no edit object.
 */
#include <gtest/gtest.h>

#include <string>

#include "panels/controls/FloatEditCore.h"
#include "panels/controls/LongEditCore.h"
#include "panels/controls/NumberText.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"

namespace nelvo::panels {
namespace {

TEST(NumberTextTest, StrToFloatWunoReadsBothSeparatorsAndGivesZeroForTheRest) {
  // The whole text must be one plain decimal number. The C library's strtod would accept inf, nan
  // and 0x10, but here they give 0, as does a second separator in 1,5,0.
  const std::pair<const char*, double> cases[] = {
      {"2.5", 2.5}, {" 2.5 ", 2.5}, {"1,5", 1.5}, {"-0,25", -0.25}, {"1e3", 1000}, {"abc", 0},
      {"", 0},      {"inf", 0},     {"nan", 0},   {"0x10", 0},      {"1,5,0", 0},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(StrToFloatWuno(text), value) << text;
}

struct LongEdit : testing::Test {
  LongEdit() {
    edit.onTextChanged = [this](const std::string&) { ++rewrites; };
  }
  TLongEditCore edit;
  int rewrites = 0;
};

TEST_F(LongEdit, ValueClampsButKeepsTheTextAndTheExitIsRefused) {
  edit.SetMinValue(0);
  edit.SetMaxValue(1000);
  // 2000 lies outside 0..1000: only Value clamps it, while the text, the stored value and
  // AsInteger keep what was typed until AcceptExit refuses it.
  edit.SetText("2000");
  EXPECT_EQ(edit.Value(), 1000);
  EXPECT_EQ(edit.StoredValue(), 2000);
  EXPECT_EQ(edit.AsInteger(), 2000);
  EXPECT_EQ(edit.Text(), "2000");
  EXPECT_FALSE(edit.AcceptExit());
  edit.SetText("999");
  EXPECT_TRUE(edit.AcceptExit());
  EXPECT_EQ(edit.StoredValue(), 999);
}

TEST_F(LongEdit, AnEmptyRangeReadsAnyValueButLetsOnlyItsOwnValueGo) {
  EXPECT_EQ(edit.Text(), "0");
  // Both limits start at 0. Value does not clamp to such an empty range, but AcceptExit still
  // compares with it, so only 0 may leave.
  edit.SetText("5");
  EXPECT_EQ(edit.Value(), 5);
  EXPECT_FALSE(edit.AcceptExit());
  edit.SetText("0");
  EXPECT_TRUE(edit.AcceptExit());
}

TEST_F(LongEdit, LimitsNeverCrossAndPullTheValueInside) {
  // A maximum of -2 would fall below the minimum of 0, so it stops at 0.
  edit.SetMaxValue(-2);
  EXPECT_EQ(edit.MaxValue(), 0);
  EXPECT_EQ(edit.Hint(), "0..0");
  EXPECT_TRUE(edit.ShowHint());
  // Negative ranges: the minimum first.
  edit.SetMinValue(-5000);
  // With the minimum already at -5000 the maximum is accepted, and the value 0 is pulled down to
  // -2.
  edit.SetMaxValue(-2);
  EXPECT_EQ(edit.MinValue(), -5000);
  EXPECT_EQ(edit.MaxValue(), -2);
  EXPECT_EQ(edit.Text(), "-2");
  EXPECT_EQ(edit.Hint(), "-5000..-2");
  const int before = rewrites;
  edit.SetMinValue(-5000);
  EXPECT_EQ(rewrites, before);
}

TEST_F(LongEdit, StrictReadsRaiseAndRangedReadsGiveZero) {
  // A value that does not fit the type reads as 0 and is not cut down to its low bits, which would
  // give 4464 for a word.
  edit.SetText("70000");
  EXPECT_EQ(edit.AsWord(), 0);
  EXPECT_EQ(edit.AsByte(), 0);
  edit.SetText("200");
  EXPECT_EQ(edit.AsByte(), 200);
  edit.SetText("12a");
  EXPECT_THROW(edit.AsInteger(), platform::EConvertError);
  EXPECT_EQ(edit.Value(), 0);
  edit.SetValue(42);
  // A lone minus sign counts as unfinished typing, so the read returns the last value, 42, instead
  // of raising.
  edit.SetText("-");
  EXPECT_EQ(edit.AsInteger(), 42);
  EXPECT_THROW(edit.SetAsString("x"), platform::EConvertError);
  edit.SetMinValue(0);
  edit.SetMaxValue(100);
  edit.SetAsString("300");
  EXPECT_EQ(edit.Text(), "100");
  // SetAsString held 300 to the limit of 100, but SetAsWord writes its number without regard to
  // the range.
  edit.SetAsWord(65535);
  EXPECT_EQ(edit.Text(), "65535");
}

TEST(NumericEditKeys, OnlyNumberCharactersReachTheText) {
  for (char32_t c : {U'0', U'9', U'-', char32_t{8}})
    EXPECT_TRUE(TLongEditCore::AcceptsChar(c));
  for (char32_t c : {U'a', U'+', U'.', U'E', U'\u00e9'})
    EXPECT_FALSE(TLongEditCore::AcceptsChar(c));
  for (char32_t c : {U'0', U'+', U'-', U'E', U'e', U'.', U',', char32_t{8}})
    EXPECT_TRUE(TFloatEditCore::AcceptsChar(c));
  // The last character is 0x131, whose low byte is the digit 1. It would slip through if the code
  // were narrowed to a char before the test.
  for (char32_t c : {U'a', U' ', char32_t{0x100 + '1'}})
    EXPECT_FALSE(TFloatEditCore::AcceptsChar(c));
}

// Either point typed is the program's separator; nothing else is changed.
TEST(NumericEditKeys, BothPointsAreTypedAsTheProgramsSeparator) {
  for (char separator : {'.', ','}) {
    // The scope object sets the decimal separator for one pass of the loop.
    platform::DecimalSeparatorScope scope(separator);
    for (char32_t c : {U'.', U','})
      EXPECT_EQ(TFloatEditCore::TypedAs(c), static_cast<char32_t>(separator));
    for (char32_t c : {U'0', U'-', U'e', char32_t{8}})
      EXPECT_EQ(TFloatEditCore::TypedAs(c), c);
  }
}

struct FloatEdit : testing::Test {
  FloatEdit() {
    edit.onTextChanged = [this](const std::string&) { ++rewrites; };
  }
  TFloatEditCore edit;
  int rewrites = 0;
};

TEST_F(FloatEdit, RangeHintFormatAndUnfinishedText) {
  EXPECT_EQ(edit.Text(), "0.0");
  edit.SetMinValue(-10000);
  edit.SetMaxValue(10000);
  EXPECT_EQ(edit.Hint(), "-10000..10000");
  edit.SetValue(2.5);
  EXPECT_EQ(edit.Text(), "2.5");
  edit.SetText("-");
  EXPECT_EQ(edit.AsDouble(), 2.5);
  edit.SetText("20000");
  EXPECT_EQ(edit.Value(), 10000);
  EXPECT_EQ(edit.AsDouble(), 20000);
  // 1e300 is too large for a single, so AsSingle gives 0, and AsReal does too; only AsDouble
  // returns it.
  edit.SetText("1e300");
  EXPECT_EQ(edit.AsSingle(), 0);
  EXPECT_EQ(edit.AsReal(), 0);
  EXPECT_EQ(edit.AsDouble(), 1e300);
  edit.SetText("1,5");
  EXPECT_EQ(edit.Value(), 1.5);
}

TEST_F(FloatEdit, FormatSettersRewriteOnlyOnChange) {
  edit.SetValue(3.14159);
  const int before = rewrites;
  // These three calls repeat the settings already in force, so none of them may touch the text.
  edit.SetDecimals(1);
  edit.SetDigits(12);
  edit.SetNumericType(TNumericType::ntGeneral);
  EXPECT_EQ(rewrites, before);
  edit.SetNumericType(TNumericType::ntFixed);
  EXPECT_EQ(edit.Text(), "3.1");
  edit.SetDecimals(3);
  EXPECT_EQ(edit.Text(), "3.142");
  edit.SetDigits(4);
  edit.SetNumericType(TNumericType::ntExponent);
  EXPECT_EQ(edit.Text(), "3.142E+000");
  // One rewrite for each real change: fixed type, 3 decimals, 4 digits, exponent type. The digits
  // count even though the fixed format was still active.
  EXPECT_EQ(rewrites, before + 4);
}

}  // namespace
}  // namespace nelvo::panels
