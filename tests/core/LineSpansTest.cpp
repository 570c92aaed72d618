/*
 * Checks that bytes are cut into line spans at LF, CR LF and a lone CR, with no extra empty line
 * after a final line end.
 */
#include "core/LineSpans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nelvo::core {
namespace {

std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (const TLineSpan& s : SplitLineSpans(bytes)) {
    lines.emplace_back(bytes.substr(s.begin, s.length));
  }
  return lines;
}

TEST(LineSpansTest, EveryLineEndAndTheByteOrderMark) {
  using L = std::vector<std::string>;
  EXPECT_EQ(Lines(""), L{});
  EXPECT_EQ(Lines("\xEF\xBB\xBF"), L{});
  EXPECT_EQ(Lines("a"), L{"a"});
  EXPECT_EQ(Lines("a\n"), L{"a"});
  EXPECT_EQ(Lines("a\r\nb\rc\nd"), (L{"a", "b", "c", "d"}));
  // The ends here are LF, CR LF and CR, which gives three empty lines.
  EXPECT_EQ(Lines("\n\r\n\r"), (L{"", "", ""}));
  // The first CR stands alone and the second pairs with the LF, so two lines result, not three.
  EXPECT_EQ(Lines("\r\r\n"), (L{"", ""}));
  EXPECT_EQ(Lines("\xEF\xBB\xBFG0\n"), L{"G0"});
  // Only a leading mark is dropped, and the spans index the bytes as given.
  EXPECT_EQ(SplitLineSpans("\xEF\xBB\xBFG0")[0], (TLineSpan{3, 2}));
  EXPECT_EQ(Lines("x\n\xEF\xBB\xBF"), (L{"x", "\xEF\xBB\xBF"}));
}

}  // namespace
}  // namespace nelvo::core
