#include "platform/AnsiCodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace nelvo::platform {
namespace {

TEST(AnsiCodePageTest, Utf8BecomesOneBytePerCharacter) {
  struct Case {
    std::string utf8;
    std::string ansi;
  };
  const Case cases[] = {
      {"Default", "Default"},
      {"", ""},
      {"Gr\u00F6\u00DFe \u20AC",
       "Gr\xF6\xDF"
       "e \x80"},
      {"\u2026\u0178\u00FF\u00A0", "\x85\x9F\xFF\xA0"},
      {"\u03A9", "?"},         // not in the code page
      {"\u65E5\u672C", "??"},  // two characters, two bytes
      {"\U0001F600", "?"},     // beyond the basic plane
      {"a\xC3", "a?"},         // cut sequence
      {"\xE2\x82", "??"},      // each broken byte counts
      {"\u0080", "?"},         // a control character the code page lacks
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

TEST(AnsiCodePageTest, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  const std::string utf8 = AnsiToUtf8(all);
  EXPECT_EQ(Utf8ToAnsi(utf8), all);
  EXPECT_EQ(AnsiToUtf8("\x80\x81\xE4"), "\u20AC\u0081\u00E4");
}

}  // namespace
}  // namespace nelvo::platform
