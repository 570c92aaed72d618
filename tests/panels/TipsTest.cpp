/*
 * Checks the tip list's index handling and the loading of tip files. The first test works in
 * memory, changing list and index in turn; the second writes files to a temporary folder and
 * compares the lines that LoadTipsFile returns, including the single message line given when no
 * file is found.
 */
#include "panels/Tips.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace nelvo::panels {
namespace {

TEST(TipsTest, CurrentTipStaysWithinTheList) {
  TTips tips;
  EXPECT_EQ(tips.CurrentTip(), -1);
  EXPECT_EQ(tips.TipText(), "");
  tips.SetCurrentTip(7);  // no tips yet: past the last
  EXPECT_EQ(tips.CurrentTip(), 0);
  tips.SetTips({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
  tips.SetCurrentTip(7);
  tips.SetTips({"one", "two", "three"});
  // Index 7 was valid among nine tips; with three left it is pulled back to the last, 2.
  EXPECT_EQ(tips.CurrentTip(), 2);
  int next = 0;
  tips.OnNextTip = [&](TTips* sender) {
    EXPECT_EQ(sender, &tips);
    ++next;
  };
  tips.NextTip();
  EXPECT_EQ(tips.CurrentTip(), 0);
  EXPECT_EQ(tips.TipText(), "one");
  EXPECT_EQ(next, 1);
  tips.SetTips({});
  EXPECT_EQ(tips.CurrentTip(), -1);
  tips.NextTip();
  EXPECT_EQ(tips.TipText(), "");
}

TEST(TipsTest, TipsFileOrTheFallbackLine) {
  test::TempDir dir;
  // Binary mode keeps the CR LF as written. The single byte E4 must come back as the UTF-8 pair C3
  // A4.
  std::ofstream(dir / "tips_en.txt", std::ios::binary) << "First tip\r\nSecond \xE4 tip\n";
  EXPECT_EQ(LoadTipsFile(dir.str(), "en"),
            (std::vector<std::string>{"First tip", "Second \xC3\xA4 tip"}));
  EXPECT_EQ(LoadTipsFile(dir.str(), "de"),
            std::vector<std::string>{"Not tips found, can not find file tips_de.txt"});
  // A code that could leave the folder names no file at all.
  std::ofstream(dir / "tips_x.txt") << "inside";
  const std::string sneaky = "../" + dir.path().filename().string() + "/tips_x";
  EXPECT_EQ(LoadTipsFile(dir.str() + "sub", sneaky).size(), 1u);
  // rfind from position 0 matches at the start alone, so this is a prefix test.
  EXPECT_EQ(LoadTipsFile(dir.str() + "sub", sneaky)[0].rfind("Not tips found", 0), 0u);
}

}  // namespace
}  // namespace nelvo::panels
