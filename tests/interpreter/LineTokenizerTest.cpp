#include "interpreter/LineTokenizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace nelvo::interp {
namespace {

using testing::ElementsAreArray;

// The words of a line, or {"-1"} for a line with too many words.
std::vector<std::string> Words(const std::string& line) {
  TParamlist list;
  const int32_t count = ZerlegeString(line, list);
  if (count < 0) {
    return {"-1"};
  }
  for (int32_t i = count; i < ParamListSize; ++i) {
    EXPECT_EQ(list[static_cast<size_t>(i)], "") << "entry " << i << " of " << line;
  }
  return {list.begin(), list.begin() + count};
}

TEST(LineTokenizerTest, SplitsWords) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"N10 G00 X0 Y0 M03 S1000", {"N10", "G00", "X0", "Y0", "M03", "S1000"}},
      {"", {}},
      {"   \t ", {}},
      {"G01X10 Y5", {"G01X10", "Y5"}},  // words are not split at letters
      {"G01\tX1\t\tY2", {"G01", "X1", "Y2"}},
      {"G01 X1   ", {"G01", "X1"}},  // trailing blanks make no empty word
      {"; only a comment", {}},
      {"G00 X1 ; Y2", {"G00", "X1"}},
      {"G01 X10;Y20", {"G01", "X10"}},
      // A parenthesised comment ends at its ")" and the rest is read.
      {"G01 X10 (cut) Y20", {"G01", "X10", "Y20"}},
      {"G01 X10(cut)Y20", {"G01", "X10", "Y20"}},
      {"(a) (b) M03", {"M03"}},
      {"G01 X10 (cut; Y20", {"G01", "X10"}},  // no ")": to the end of the line
      {"G01 X10 ) Y20", {"G01", "X10", ")", "Y20"}},
      // Text words: the opening quote is skipped, the text runs to the
      // closing one, and inside it comments and blanks are text.
      {"G66 @\"A (B); C\" X0", {"G66", "@A (B); C", "X0"}},
      {"G66 @\"A\tB\"", {"G66", "@A B"}},
      {"G66 @\"open text", {"G66", "@open text"}},
      {"G66 @\"\" X1", {"G66", "@", "X1"}},
      {"G66 @\"AB\"X1", {"G66", "@AB", "X1"}},
      {"G66 @", {"G66", "@"}},
      {"G66 @x", {"G66", "@"}},
      {"G66 X@\"A;B\"", {"G66", "X@\"A"}},  // "@" counts only at a word's start
  };
  for (const Case& c : cases) {
    EXPECT_THAT(Words(c.line), ElementsAreArray(c.words)) << c.line;
  }
}

TEST(LineTokenizerTest, TwentyWordsFitAndTheTwentyFirstRefusesTheLine) {
  std::string line;
  for (int i = 0; i < 20; ++i) {
    line += "M03 ";
  }
  EXPECT_EQ(Words(line).size(), 20u);
  EXPECT_THAT(Words(line + "M05"), ElementsAreArray({"-1"}));
  // Words in a comment do not count.
  EXPECT_EQ(Words(line + "(M05 M05)").size(), 20u);
}

// The interpreter splits every line into one list: no word of a longer line
// before may stay behind a shorter one, nor behind a refused one.
TEST(LineTokenizerTest, AReusedListKeepsNoWordOfTheLineBefore) {
  TParamlist list;
  ASSERT_EQ(ZerlegeString("N10 G01 X1 Y2 Z3 F100", list), 6);
  ASSERT_EQ(ZerlegeString("G00 Z5", list), 2);
  EXPECT_EQ(list[0], "G00");
  EXPECT_EQ(list[1], "Z5");
  for (size_t i = 2; i < list.size(); ++i) {
    EXPECT_EQ(list[i], "") << "entry " << i;
  }
  ASSERT_EQ(ZerlegeString("M03 M04", list), 2);
  EXPECT_THROW(ZerlegeString(std::string(256, 'X'), list), platform::ERangeError);
  for (const std::string& word : list) {
    EXPECT_EQ(word, "");
  }
}

TEST(LineTokenizerTest, LengthLimits) {
  TParamlist list;
  const std::string full(255, 'X');
  EXPECT_THROW(ZerlegeString(full, list), platform::ERangeError);
  EXPECT_THROW(ZerlegeString(std::string(256, ' '), list), platform::ERangeError);
  EXPECT_EQ(ZerlegeString(std::string(254, 'X'), list), 1);
  // At exactly 255 a comment leaves room for the end of the scan.
  EXPECT_EQ(ZerlegeString(std::string(250, 'X') + " ;abc", list), 1);
  EXPECT_EQ(ZerlegeString(std::string(250, 'X') + " (ab)", list), 1);
  // ... but a ";" inside a text word is no comment.
  EXPECT_THROW(ZerlegeString("@\";" + std::string(252, 'a'), list), platform::ERangeError);
}

TEST(LineTokenizerTest, WordLetters) {
  EXPECT_EQ(WordLetter("g01"), 'G');
  EXPECT_EQ(WordLetter("X1"), 'X');
  EXPECT_EQ(WordLetter("@a"), '@');
  EXPECT_EQ(WordLetter("\xE4x"), '\xE4');
  EXPECT_EQ(WordLetter(""), '\0');
}

TEST(LineTokenizerTest, CommasBecomePointsOutsideTextWords) {
  struct Case {
    std::string line, want;
  };
  const Case cases[] = {
      {"G01 X1,5 Y2,25", "G01 X1.5 Y2.25"},
      {"G66 @\"1,5 mm\" X1,5", "G66 @\"1,5 mm\" X1.5"},
      {"G66 @\"open, text", "G66 @\"open, text"},
      {"G66 X@\"1,5\"", "G66 X@\"1.5\""},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    ReplaceCommasOutsideText(line);
    EXPECT_EQ(line, c.want);
  }
}

}  // namespace
}  // namespace nelvo::interp
