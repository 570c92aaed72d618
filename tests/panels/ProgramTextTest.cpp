/*
 * Tests how a program file is split into rows and shown. Rows are compared with those the
 * interpreter reads from the same file, because a row number must mean the same line in both. Each
 * row may also carry an info object with colour and breakpoint, which can be dropped separately
 * from the text.
 */
#include "panels/ProgramText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "interpreter/CncProcessor.h"
#include "platform/Exceptions.h"
#include "tests/support/TempDir.h"

namespace nelvo::panels {
namespace {

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(ProgramTextTest, SplitsLikeTheInterpreter) {
  test::TempDir dir;
  const std::string file = (dir / "mixed.nc").string();
  // Mixes a byte order mark, all three line endings, an empty line and a last line without an
  // ending, which makes six rows.
  Write(file, "\xEF\xBB\xBFG00 X1\nG01 Y2\r\nG02\rM30\r\n\nlast");
  TProgramText text;
  text.Load(file);
  interp::TCncProcessor processor("", 1);
  ASSERT_EQ(processor.LoadFile(file), 0);
  const interp::TProgramText& expected = processor.GCodeList();
  ASSERT_EQ(text.Count(), expected.size());
  ASSERT_EQ(text.Count(), 6u);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(text.Text(i), expected[i]) << i;
    ASSERT_NE(text.Info(i), nullptr);
    EXPECT_EQ(text.Info(i)->Color(), 0xFF0000u);
    EXPECT_FALSE(text.Info(i)->Breakpoint());
  }
}

TEST(ProgramTextTest, InfosGoButTextsStayAndAnUnreadableFileKeepsTheRows) {
  test::TempDir dir;
  Write(dir / "a.nc", "A\nB\n");
  TProgramText text;
  text.Load((dir / "a.nc").string());
  text.DeleteObjects();
  EXPECT_EQ(text.Count(), 2u);
  EXPECT_EQ(text.Info(1), nullptr);
  EXPECT_EQ(text.Text(1), "B");
  text.AddText("C");
  ASSERT_NE(text.Info(2), nullptr);
  EXPECT_EQ(text.Info(2)->Color(), 0u);
  // A failed load must leave the three present rows alone, whether the file is missing or the name
  // is a folder.
  EXPECT_THROW(text.Load((dir / "missing.nc").string()), platform::EStreamError);
  EXPECT_THROW(text.Load(dir.str()), platform::EStreamError);
  EXPECT_EQ(text.Count(), 3u);
  EXPECT_EQ(text.Text(2), "C");
}

TEST(ProgramTextTest, ShowsAnyBytes) {
  EXPECT_EQ(DisplayText("G01 \xC3\xA4"), "G01 \xC3\xA4");
  // A lone E4 byte is not valid UTF-8, so it is read as Windows-1252 and converted.
  EXPECT_EQ(DisplayText("G01 \xE4"), "G01 \xC3\xA4");  // Windows-1252 a-umlaut
  EXPECT_EQ(DisplayText(std::string_view("A\0B", 3)), std::string("A\0B", 3));
  test::TempDir dir;
  // The explicit length keeps the zero byte, at which a plain literal would end.
  Write(dir / "odd.nc", std::string("\0\xFF\n", 3) + std::string(100000, 'X'));
  TProgramText text;
  text.Load((dir / "odd.nc").string());
  ASSERT_EQ(text.Count(), 2u);
  EXPECT_EQ(text.Text(1).size(), 100000u);
}

}  // namespace
}  // namespace nelvo::panels
