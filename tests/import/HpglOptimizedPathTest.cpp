/*
 * Converts short plots with the optimized copy switched on and compares that copy, line by line,
 * with the expected moves. The fixture supplies the reader, a temporary working folder and a memo;
 * copyOf converts a plot and reads the copy back. The memo's messages are checked too, since they
 * tell a finished copy from a failed one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/TextFile.h"
#include "import/HpglFileReader.h"
#include "tests/import/HpglTestSupport.h"

namespace nelvo::import {
namespace {

using Lines = std::vector<std::string>;

// Runs with the temporary folder as the working folder, where the copy
// is written.
class HpglOptimizedPathTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::RemoveHpglSettings();
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    test::PrepareDefault(reader);
    reader.mSetCreateOptimizedVersion(true);
    reader.SetDebug(&memo);
  }
  void TearDown() override {
    // Leaves the temporary folder before dir is destroyed, which happens only after TearDown.
    std::filesystem::current_path(previous);
    test::RemoveHpglSettings();
  }

  Lines copyOf(const std::string& plot) {
    test::Convert(reader, dir, plot);
    Lines lines;
    core::LoadTextLines((dir / "plot.plt_opt.cnc").string(), lines);
    return lines;
  }

  nelvo::test::TempDir dir;
  std::filesystem::path previous;
  THpglFileReader reader;
  test::RecordingMemo memo;
};

TEST_F(HpglOptimizedPathTest, OneContourIsFramedByApproachPlungeAndLift) {
  // 400 plot units become 10, so 40 units make 1; Z2 and Z-1 are the levels set by PrepareDefault.
  EXPECT_EQ(copyOf("SP1;PU0,0;PD400,0;PD400,400;"),
            (Lines{"G00 X0 y0 Z2", "G01 X0 y0 Z-1", "G01 X10 y0 Z-1", "G01 X10 y10 Z-1",
                   "G00 X10 y10 Z2"}));
  ASSERT_FALSE(memo.lines.empty());
  EXPECT_EQ(memo.lines.front(), "Create file with optimized path, process is running, please wait");
  EXPECT_EQ(memo.lines.back(), "Optimized path successfully created");
  // The pen's own segments stay as they were recorded.
  EXPECT_EQ(reader.GeoList()[0].size(), 2u);
}

TEST_F(HpglOptimizedPathTest, ContoursFollowTheTourAndOnlyTheFirstPenCounts) {
  reader.SetScale(2);
  // Three separate strokes, drawn far, near, middle; then pen 2.
  const Lines lines =
      copyOf("SP1;PU4000,0;PD4400,0;PU0,0;PD400,0;PU2000,0;PD2400,0;SP2;PU0,4000;PD400,4000;");
  // The first stroke drawn stays first; from its end at X220 the middle one at X100 is nearer than
  // X0. With the scale, 4000 / 40 * 2 gives X200.
  const Lines expected = {
      "G00 X200 y0 Z2", "G01 X200 y0 Z-1", "G01 X220 y0 Z-1", "G00 X220 y0 Z2",
      "G00 X100 y0 Z2", "G01 X100 y0 Z-1", "G01 X120 y0 Z-1", "G00 X120 y0 Z2",
      "G00 X0 y0 Z2",   "G01 X0 y0 Z-1",   "G01 X20 y0 Z-1",  "G00 X20 y0 Z2",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(HpglOptimizedPathTest, AFailedSaveIsReportedInsteadOfSuccess) {
  // A folder under the copy's name keeps a file from being written there, while the conversion
  // itself still returns 0.
  std::filesystem::create_directory(dir / "plot.plt_opt.cnc");
  copyOf("SP1;PU0,0;PD400,0;");
  ASSERT_FALSE(memo.lines.empty());
  EXPECT_EQ(memo.lines.back(), "Error on saving plot.plt_opt.cnc");
}

TEST_F(HpglOptimizedPathTest, NoPenMeansNoCopy) {
  reader.ClearLayerList();
  // Convert would scan the plot for pens, so this test writes and loads it directly.
  const std::string file = test::WriteFile(dir / "plot.plt", "PU0,0;PD400,0;");
  ASSERT_EQ(reader.LoadFromFile(file), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "plot.plt_opt.cnc"));
  EXPECT_EQ(memo.lines, Lines{"Create file with optimized path, process is running, please wait"});
}

}  // namespace
}  // namespace nelvo::import
