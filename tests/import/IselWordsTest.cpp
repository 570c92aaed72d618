/*
 * Checks how SplitIselWords cuts a line into words and how CommentText makes a text fit on one
 * comment line. The splitter fills a TParams passed in by the caller and returns a status; Count
 * tells how many entries of Param are valid. The tests reuse one TParams over several calls, so
 * they also show that an earlier result does not remain.
 */
#include "import/IselWords.h"

#include <gtest/gtest.h>

namespace nelvo::import {
namespace {

// Copies the first Count entries; what lies behind them does not belong to the line.
std::vector<std::string> Words(const interp::TParams& params) {
  return {params.Param.begin(), params.Param.begin() + params.Count};
}

TEST(IselWordsTest, SplitsAtBlanksAndKeepsQuotedTexts) {
  interp::TParams params;
  ASSERT_EQ(SplitIselWords("FASTABS\tX10  Y-2 ; a comment", params), TIselSplit::Ok);
  EXPECT_EQ(Words(params), (std::vector<std::string>{"FASTABS", "X10", "Y-2"}));
  // Quotes are removed and the blank between them no longer separates, so the @ and the quoted
  // text form one word.
  ASSERT_EQ(SplitIselWords("WPCLEAR @\"two words\" X1", params), TIselSplit::Ok);
  EXPECT_EQ(Words(params), (std::vector<std::string>{"WPCLEAR", "@two words", "X1"}));
  ASSERT_EQ(SplitIselWords("; only a comment", params), TIselSplit::Ok);
  EXPECT_EQ(params.Count, 0);
}

TEST(IselWordsTest, RefusesLongLinesAndATwentyFirstWord) {
  interp::TParams params;
  std::string twenty;
  // The blank after the twentieth word does not start another one.
  for (int i = 0; i < 20; ++i)
    twenty += "W ";
  EXPECT_EQ(SplitIselWords(twenty, params), TIselSplit::Ok);
  EXPECT_EQ(params.Count, 20);
  EXPECT_EQ(SplitIselWords(twenty + "W", params), TIselSplit::TooManyWords);
  // A refused line leaves no words, not even the twenty that would fit.
  EXPECT_EQ(params.Count, 0);
  EXPECT_EQ(SplitIselWords(std::string(255, 'X'), params), TIselSplit::Ok);
  // 255 characters are the longest line accepted.
  EXPECT_EQ(SplitIselWords(std::string(256, 'X'), params), TIselSplit::TooLong);
  EXPECT_EQ(params.Count, 0);
}

TEST(IselWordsTest, ASecondCutEndsTheCommandPart) {
  interp::TParams params;
  // Everything from the bracket on is dropped, including Y2 after the closing one.
  ASSERT_EQ(SplitIselWords("G01 X1 (feed move) Y2", params, '('), TIselSplit::Ok);
  EXPECT_EQ(Words(params), (std::vector<std::string>{"G01", "X1"}));
}

TEST(IselWordsTest, CommentTextKeepsOneLine) {
  // Each control character gets its own question mark, so CR LF gives two.
  EXPECT_EQ(CommentText("a\r\nb\tc"), "a??b?c");
  EXPECT_EQ(CommentText("plain name.ncp"), "plain name.ncp");
}

}  // namespace
}  // namespace nelvo::import
