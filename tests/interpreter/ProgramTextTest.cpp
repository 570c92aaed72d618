/*
 * Checks how raw program bytes are split into lines, and that appending a line or editing one in
 * place leaves the others unchanged.
 */
#include "interpreter/ProgramText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nelvo::interp {
namespace {

using testing::ElementsAre;

// The splitting of whole files is tested with LoadFile; these are the ends.
TEST(ProgramTextTest, EveryLineEndMakesALineAndNothingElseDoes) {
  EXPECT_TRUE(TProgramText::FromBytes("").empty());
  EXPECT_TRUE(TProgramText::FromBytes("\xEF\xBB\xBF").empty());
  // The first LF ends one empty line and CR LF together end the second; nothing follows the last
  // line end, so no third line appears.
  EXPECT_THAT(TProgramText::FromBytes("\n\r\n"), ElementsAre("", ""));
}

TEST(ProgramTextTest, LinesAddedOrChangedInPlaceKeepTheirNeighbours) {
  TProgramText text = TProgramText::FromBytes("G01 X1,5\nM03");
  text.Append({"G01 Y2", ""});
  // The span points into the text itself, so the write to index 6, the comma of "G01 X1,5", shows
  // up in the comparison below.
  std::span<char> line = text.Line(0);
  line[6] = '.';
  EXPECT_THAT(text, ElementsAre("G01 X1.5", "M03", "G01 Y2", ""));
  text = std::vector<std::string>{"F100"};
  EXPECT_THAT(text, ElementsAre("F100"));
  text.clear();
  EXPECT_EQ(text.size(), 0u);
}

}  // namespace
}  // namespace nelvo::interp
