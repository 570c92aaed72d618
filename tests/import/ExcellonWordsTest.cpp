/*
 * Checks how a drill program line is cut into words, each a run of letters followed by a run of
 * number characters, and which lines are refused. A small helper expects success and hands the
 * words back as strings.
 */
#include "import/ExcellonWords.h"

#include <gtest/gtest.h>

namespace nelvo::import {
namespace {

std::vector<std::string> Split(std::string_view line) {
  interp::TParams params;
  EXPECT_EQ(SplitExcellonWords(line, params), TExcellonSplit::Ok) << line;
  return {params.Param.begin(), params.Param.begin() + params.Count};
}

TEST(ExcellonWordsTest, LetterRunThenDigitRun) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Split("T01C0.8F200S65"), (V{"T01", "C0.8", "F200", "S65"}));
  EXPECT_EQ(Split("X-1230Y450"), (V{"X-1230", "Y450"}));
  // The comma takes an empty word at its place, as the tab and the zero byte do below, while
  // blanks merely separate words.
  EXPECT_EQ(Split("METRIC,TZ"), (V{"METRIC", "", "TZ"}));
  EXPECT_EQ(Split("X1.2.3Y5"), (V{"X1.2.3", "Y5"}));
  EXPECT_EQ(Split("%"), (V{"%"}));
  EXPECT_EQ(Split("  X10 ; drill here"), (V{"X10"}));
  EXPECT_EQ(Split("X10   "), (V{"X10"}));
  EXPECT_EQ(Split("X\t1"), (V{"X", "", "1"}));
  EXPECT_EQ(Split(std::string("X1\0Y2", 5)), (V{"X1", "", "Y2"}));
  EXPECT_EQ(Split(";"), V{});
}

TEST(ExcellonWordsTest, RefusesLongLinesAndTwentyWords) {
  std::string nineteen;
  for (int i = 0; i < 19; ++i)
    nineteen += "X1 ";
  EXPECT_EQ(Split(nineteen).size(), 19u);
  interp::TParams params;
  // Nineteen words still fit. Y1 is the twentieth, so the line is refused and Count is 0.
  EXPECT_EQ(SplitExcellonWords(nineteen + "Y1", params), TExcellonSplit::TooManyWords);
  EXPECT_EQ(params.Count, 0);
  EXPECT_EQ(SplitExcellonWords(std::string(255, ' '), params), TExcellonSplit::Ok);
  EXPECT_EQ(SplitExcellonWords(std::string(256, ' '), params), TExcellonSplit::TooLong);
}

}  // namespace
}  // namespace nelvo::import
