// Hand-made programs and drill headers against what they must give, and a
// seeded mutation run over them: the transform and the header parser end
// in a result for every damaged file, never in a crash or a hang.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "core/TextFile.h"
#include "import/DrillHeaderHelp.h"
#include "import/DrillHeaderParser.h"
#include "import/GCodeTransform.h"
#include "platform/Clock.h"
#include "platform/FloatText.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

using V = std::vector<std::string>;
namespace fs = std::filesystem;

fs::path TransformFixture(const std::string& name) {
  return test::Fixtures() / "transform" / name;
}

fs::path HeaderFixture(const std::string& name) {
  return test::Fixtures() / "drillheader" / name;
}

// A file that can't be loaded fails the test but does not stop it; the caller goes on with
// whatever lines there are.
V Lines(const fs::path& path) {
  V lines;
  EXPECT_TRUE(core::LoadTextLines(path.string(), lines)) << path;
  return lines;
}

class TransformFixturesTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetDecimalSeparator('.');
    platform::SetCurrentClock(&clock);
  }
  void TearDown() override { platform::SetCurrentClock(nullptr); }

  // Builds a new transform for each call, so nothing carries over between fixtures. The result of
  // loading is not looked at here: an unreadable input shows up later as a difference in the
  // lines.
  V transformed(const fs::path& input, TRotation rotation, const core::TCVector& shift) {
    TGCodeTransform t;
    t.LoadFile(input.string());
    t.SetRotation(rotation);
    t.SetShift(shift);
    t.Transform();
    return t.OutList();
  }

  platform::ManualClock clock;
};

// One run: the program to read, the file holding the lines it must give, and the turn and shift
// between them. Both names are relative to the transform fixtures.
struct ProgramFixture {
  const char* input;
  const char* expected;
  TRotation rotation;
  core::TCVector shift;
};

TEST_F(TransformFixturesTest, ProgramsGiveTheirTransforms) {
  const std::vector<ProgramFixture> fixtures = {
      {"drill_cycle.cnc", "drill_cycle.right.cnc", TRotation::rtRight, core::TCVector(0, 0, 0, 0)},
      {"mixed.cnc", "mixed.left.cnc", TRotation::rtLeft, core::TCVector(100, 50, 1, 0)},
  };
  for (const ProgramFixture& f : fixtures) {
    const V out = transformed(TransformFixture(f.input), f.rotation, f.shift);
    // With this variable set the output is written over the expected file before the comparison,
    // which then compares the output with itself. Such a run only renews the fixtures; their
    // changes have to be read by hand.
    if (std::getenv("NELVO_WRITE_FIXTURES") != nullptr) {
      test::WriteText(TransformFixture(f.expected), test::Joined(out));
    }
    EXPECT_EQ(out, Lines(TransformFixture(f.expected))) << f.input;
  }
}

TEST_F(TransformFixturesTest, EveryHoleOfADrillProgramIsTurned) {
  const V input = Lines(TransformFixture("drill_cycle.cnc"));
  const V out = transformed(TransformFixture("drill_cycle.cnc"), TRotation::rt180,
                            core::TCVector(0, 0, 0, 0));
  // Lines are compared by index below, so the transform must neither add nor drop one; a different
  // size ends the test before any index is used.
  ASSERT_EQ(out.size(), input.size());
  int holes = 0;
  for (size_t i = 0; i < input.size(); ++i) {
    if (input[i].find(" G79 ") != std::string::npos) {
      ++holes;
      EXPECT_NE(out[i], input[i]);
    } else if (input[i].find(" G0") == std::string::npos) {
      // A line with neither a drilling cycle nor a G0 word must come through untouched. Lines with
      // a G0 word and no G79 are left unchecked, since they may or may not change.
      EXPECT_EQ(out[i], input[i]);
    }
  }
  EXPECT_EQ(holes, 4);
  EXPECT_EQ(out[10], "N00050 G79 X-25.4 Y-25.4 Z0.5");
}


TEST_F(TransformFixturesTest, HeadersGiveTheirTools) {
  TDrillHeaderParser metric;
  EXPECT_EQ(metric.LoadM72HeaderTools(HeaderFixture("metric_names.drl").string()), kHeaderRead);
  const TToolHeaderGrid& g = metric.Grid();
  ASSERT_EQ(g.ToolCount(), 3u);
  // Each row needs kToolGridColumns texts, because the loop indexes it by that constant. An empty
  // text means the cell must be empty, as with the name of tool 3.
  const std::vector<V> expected = {
      {"1", "Pilot drill", "0.80", "15.00", "12000", "50"},
      {"2", "small", "1.00", "20.00", "", ""},
      {"3", "", "1.00", "20.00", "", "100"},
  };
  for (size_t row = 0; row < expected.size(); ++row) {
    for (size_t column = 0; column < kToolGridColumns; ++column) {
      // Tool rows start at 1 in the grid, one further than in the expected list.
      EXPECT_EQ(g.Cell(row + 1, column), expected[row][column]) << row << " " << column;
    }
  }
  TDrillHeaderParser inch;
  EXPECT_EQ(inch.LoadM72HeaderTools(HeaderFixture("inch_after_header.drl").string()), kHeaderRead);
  ASSERT_EQ(inch.Grid().ToolCount(), 2u);
  EXPECT_EQ(inch.Grid().Cell(1, 2), "0.50");
  EXPECT_EQ(inch.Grid().Cell(2, 2), "2.54");
}

// Runs 200 damaged copies of each of the 5 sources, 1000 files in all, through both readers.
// Programs also go to the header parser and headers to the transform, so each one meets input of
// the wrong kind.
TEST_F(TransformFixturesTest, MutatedFilesEndInAResult) {
  test::TempDir dir;
  test::WriteText(dir / "help.drl", test::Joined(DrillHeaderHelpLines()));
  const std::vector<fs::path> sources = {
      TransformFixture("drill_cycle.cnc"), TransformFixture("mixed.cnc"),
      HeaderFixture("metric_names.drl"), HeaderFixture("inch_after_header.drl"), dir / "help.drl"};
  const fs::path input = dir / "mutated.txt";
  // The fixed seed makes a failure repeatable with the same standard library; sources and rounds
  // must keep their order, as they all draw from this one generator.
  std::mt19937 random(20261227);
  for (const fs::path& source : sources) {
    const std::string original = test::ReadText(source);
    for (int round = 0; round < 200; ++round) {
      std::string text = original;
      const int changes = std::uniform_int_distribution<int>(1, 6)(random);
      for (int i = 0; i < changes; ++i) {
        test::Mutate(text, random);
      }
      // Rounds 0, 50, 100 and 150 also get 100000 equal characters in the middle: X in rounds 0
      // and 100, zero bytes in 50 and 150. This covers very long lines and text that a C string
      // would cut short.
      if (round % 50 == 0) {
        text.insert(text.size() / 2, std::string(100000, round % 100 == 0 ? 'X' : '\0'));
      }
      test::WriteText(input, text);
      TGCodeTransform t;
      ASSERT_NO_THROW(t.LoadFile(input.string()));
      // The same loaded program is run three times, so the list of output lines must be built anew
      // by each run; if it were added to, its size would no longer match.
      for (TRotation rotation : {TRotation::rtRight, TRotation::rtLeft, TRotation::rt180}) {
        t.SetRotation(rotation);
        // These shifts lie near the largest double, about 1.8e308, so adding or formatting
        // coordinates meets extreme values.
        t.SetShift(core::TCVector(1e308, -1e308, 5, 5));
        ASSERT_EQ(t.Transform(), 0);
        ASSERT_EQ(t.OutList().size(), t.GCode().size());
      }
      TDrillHeaderParser parser;
      ASSERT_EQ(parser.LoadM72HeaderTools(input.string()), kHeaderRead) << text;
      // The grid never has fewer than kToolGridRows rows and grows once the tools, plus the one
      // row above them, need more.
      ASSERT_EQ(parser.Grid().RowCount(), std::max<size_t>(kToolGridRows, parser.Grid().ToolCount() + 1));
    }
  }
}

}  // namespace
}  // namespace nelvo::import
