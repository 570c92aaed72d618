/*
 * Checks that the real-valued axis parameters go to the pendant's settings file and come back,
 * each test with its own folder. Reading and writing report their result as a return code, 0 for
 * success. The write shares the file with other settings, so it has to leave their sections alone.
 */
#include "machine/pendant/RAxisDescriptor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "machine/pendant/HandwheelSettings.h"
#include "tests/support/TempDir.h"

namespace nelvo::machine {
namespace {

TEST(RAxisDescriptorTest, AMissingFileReadsAsDefaults) {
  nelvo::test::TempDir dir;
  TRAxisDescriptors params{};
  ASSERT_EQ(ReadWheelParamsFile(dir.str(), params), 0);
  for (const TRAxisDescriptor& d : params) {
    EXPECT_EQ(d.vI, 0.1);
    EXPECT_EQ(d.dvDownMax, 0.1);
    EXPECT_EQ(d.Resolution, 1.0);
    EXPECT_EQ(d.JoggMultiplyer, (std::array<int, 4>{1, 1, 1, 1}));
  }
}

TEST(RAxisDescriptorTest, WritesAndReadsBackAFineResolutionAndKeepsOtherSections) {
  nelvo::test::TempDir dir;
  {
    // The other section is on disk before the write under test runs, so that write has to merge
    // into an existing file.
    platform::IniFile ini = OpenHandwheelIni(HandwheelIniFileName(dir.str()));
    ini.WriteString("RS232", "Comport", "COM9");
    ini.UpdateFile();
  }
  TRAxisDescriptors params{};
  // A resolution of 0.005 would become 0 in an integer field, so getting it back shows that
  // fractions are kept.
  params[2] = {1.5, -2.5, 3, 4, 700.25, 800, 900, 0.005, {1, 10, 100, 1000}};
  ASSERT_EQ(WriteWheelParamsFile(dir.str(), params), 0);
  TRAxisDescriptors back{};
  ASSERT_EQ(ReadWheelParamsFile(dir.str(), back), 0);
  EXPECT_EQ(back[2].Resolution, 0.005);
  EXPECT_EQ(back[2].vI, 700.25);
  EXPECT_EQ(back[2].aII, -2.5);
  EXPECT_EQ(back[2].dvUpMax, 3);
  EXPECT_EQ(back[2].JoggMultiplyer, params[2].JoggMultiplyer);
  const platform::IniFile ini = OpenHandwheelIni(HandwheelIniFileName(dir.str()));
  EXPECT_EQ(ini.ReadString("RS232", "Comport", ""), "COM9");
  // Reads the key as the file spells it, which a round trip can't check. The section number is the
  // axis index, and 4.0 is stored as plain "4".
  EXPECT_EQ(ini.ReadString("AxisParams2", "dvvDown", ""), "4");
}

// A failed write is reported by the return value; an exception would fail this test.
TEST(RAxisDescriptorTest, AFolderThatCannotBeWrittenGivesMinusOne) {
  EXPECT_EQ(WriteWheelParamsFile("/nonexistent-folder/", TRAxisDescriptors{}), -1);
}

}  // namespace
}  // namespace nelvo::machine
