/*
 * Checks adding and removing of N numbers on program lines. TProgramNumbering takes the lines,
 * numbers one at each call of NumberNext until Done, and hands them back through TakeLines; now
 * and then a call returns a progress text. Progress depends on the current clock, which the
 * fixture replaces by one that moves when told to.
 */
#include "import/ProgramTextEdits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"

namespace nelvo::import {
namespace {

using V = std::vector<std::string>;

class ProgramTextEditsTest : public ::testing::Test {
protected:
  void SetUp() override { platform::SetCurrentClock(&clock); }
  // The clock is a member of the fixture, so it must be taken out of use before it is destroyed.
  void TearDown() override { platform::SetCurrentClock(nullptr); }

  V numbered(size_t count) {
    TProgramNumbering numbering(V(count, "G01 X1"));
    while (!numbering.Done()) {
      numbering.NumberNext();
    }
    return numbering.TakeLines();
  }

  platform::ManualClock clock;
};

TEST_F(ProgramTextEditsTest, FormatTo5PadsButNeverCuts) {
  EXPECT_EQ(FormatTo5(0), "00000");
  EXPECT_EQ(FormatTo5(1234), "01234");
  EXPECT_EQ(FormatTo5(123456), "123456");
  // The sign comes on top of the five digits.
  EXPECT_EQ(FormatTo5(-5), "-00005");
}

TEST_F(ProgramTextEditsTest, TheStepFollowsTheLength) {
  struct Case {
    size_t count;
    std::string first;
    std::string second;
    std::string last;
  };
  // Up to 3200 lines the step is 10, up to 6500 it is 5, and beyond that 1. The last number is
  // (count - 1) times the step: 3199 * 10 = 31990, 3200 * 5 = 16000. With 200000 lines the number
  // grows to six digits.
  const std::vector<Case> cases = {
      {3200, "N00000 G01 X1", "N00010 G01 X1", "N31990 G01 X1"},
      {3201, "N00000 G01 X1", "N00005 G01 X1", "N16000 G01 X1"},
      {6500, "N00000 G01 X1", "N00005 G01 X1", "N32495 G01 X1"},
      {6501, "N00000 G01 X1", "N00001 G01 X1", "N06500 G01 X1"},
      {200000, "N00000 G01 X1", "N00001 G01 X1", "N199999 G01 X1"},
  };
  for (const Case& c : cases) {
    const V lines = numbered(c.count);
    ASSERT_EQ(lines.size(), c.count);
    EXPECT_EQ(lines[0], c.first) << c.count;
    EXPECT_EQ(lines[1], c.second) << c.count;
    EXPECT_EQ(lines.back(), c.last) << c.count;
  }
}

TEST_F(ProgramTextEditsTest, NumberingKeepsTheLineAndNumbersTwiceWhenAsked) {
  TProgramNumbering numbering({"  G00 X1  ", "N00010 M30", ""});
  while (!numbering.Done())
    numbering.NumberNext();
  // Blanks around the text stay, a number already there is not recognised, and an empty line still
  // gets its number and the blank after it.
  EXPECT_EQ(numbering.TakeLines(), (V{"N00000   G00 X1  ", "N00010 N00010 M30", "N00020 "}));
}

TEST_F(ProgramTextEditsTest, ReportsComeAt300MsThenEvery500Ms) {
  TProgramNumbering numbering(V(2000, "X"));
  std::vector<std::string> reports;
  while (!numbering.Done()) {
    if (std::optional<std::string> report = numbering.NumberNext()) {
      reports.push_back(*report);
    }
    // One millisecond passes per line, so the line in a report equals the time elapsed. After 1800
    // the next would be due at 2300, beyond the last line.
    clock.Advance(1);
  }
  EXPECT_EQ(reports, (V{"Process line: 300", "Process line: 800", "Process line: 1300",
                        "Process line: 1800"}));
}

TEST_F(ProgramTextEditsTest, ClearingRemovesOnlyALeadingUpperCaseNumber) {
  V lines = {"N00010 G01 X1", "NX1", "N10", "N1 N2 G00", "n5 X", "N", "", "G00 N5", "N 7 X"};
  ClearProgramNumbers(lines);
  // One number goes per line, so N2 remains after N1. Blanks between N and its digits are skipped,
  // and a lone N stays.
  EXPECT_EQ(lines, (V{"G01 X1", "X1", "", "N2 G00", "n5 X", "N", "", "G00 N5", "X"}));
  EXPECT_EQ(GetCodeLine("N00010 G01 X1"), "G01 X1");
}

}  // namespace
}  // namespace nelvo::import
