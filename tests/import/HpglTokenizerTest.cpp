/*
 * Checks the steps from a plot line to its values: cutting it into commands, naming a command by
 * its letters, and reading its parameters. Positions count from 1, both for tokens and for the
 * start of a parameter run.
 */
#include "import/HpglTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nelvo::import {
namespace {

std::vector<std::string> params(std::string_view token, size_t start) {
  std::vector<std::string_view> views;
  GetParamList(token, start, views);
  return {views.begin(), views.end()};
}

TEST(HpglTokenizer, CutsCommandsWithTheirSemicolonAndDropsAnUnterminatedTail) {
  const std::string line = "IN;SP1;PU0,0;PD400";
  EXPECT_EQ(GetTokenCount(line), 3);
  EXPECT_EQ(GetToken(1, line), "IN;");
  EXPECT_EQ(GetToken(3, line), "PU0,0;");
  // The line has three semicolons, so PD400 is no fourth token and asking for it gives an empty
  // string.
  EXPECT_EQ(GetToken(4, line), "");
  const auto commands = SplitCommands(line);
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[1], "SP1;");
  EXPECT_TRUE(SplitCommands("no command here").empty());
}

TEST(HpglTokenizer, NamesTheCommandByAllItsLettersCaseSensitively) {
  struct Case {
    const char* token;
    int code;
  };
  // Letters after the digits count too, so "PD4x0,0;" is no PD, while a leading blank changes
  // nothing.
  const Case cases[] = {
      {"PD400,400;", CMD_PD},    {"PU;", CMD_PU},
      {"PA10,10;", CMD_PA},      {"PAPD1,2;", CMD_PAPD},
      {"PDPR1,2;", CMD_PDPR},    {"AA0,0,90;", CMD_AA},
      {"SP2;", CMD_SP},          {"pd10,10;", CMD_UNKNOWN},
      {"LBSPEED;", CMD_UNKNOWN}, {"PR10,0;", CMD_UNKNOWN},
      {"IN;", CMD_UNKNOWN},      {" PD1,1;", CMD_PD},
      {"PD4x0,0;", CMD_UNKNOWN}, {"PD1e999,0;", CMD_UNKNOWN},
      {"", CMD_UNKNOWN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetTokenCmd(c.token), c.code) << c.token;
  }
}

TEST(HpglTokenizer, ReadsParameterRunsFromTheGivenPositionWithoutACap) {
  EXPECT_EQ(params("PD400,400 ,800,400;", 3),
            (std::vector<std::string>{"400", "400", "800", "400"}));
  EXPECT_EQ(params("PAPD1,2;", 5), (std::vector<std::string>{"1", "2"}));
  // A blank before the letters shifts the fixed start into them.
  EXPECT_EQ(params(" PD1,1;", 3), (std::vector<std::string>{"D1", "1"}));
  // No comma or semicolon closes the 2, so it is dropped.
  EXPECT_EQ(params("PD1,2", 3), (std::vector<std::string>{"1"}));
  std::string many = "PD";
  for (int i = 0; i < 100000; ++i) {
    many += "1,";
  }
  // The semicolon directly follows the last comma, and that empty run adds no parameter: the count
  // stays 100000.
  many += ";";
  EXPECT_EQ(params(many, 3).size(), 100000u);
}

}  // namespace
}  // namespace nelvo::import
