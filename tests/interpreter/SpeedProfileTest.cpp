/*
 * Tests the speed profile that turns an acceleration, a start position and the axis resolutions
 * into rows of timer reload values, one row per position on the ramp. The fixture sets both
 * accelerations, and a test then calls a calculation before it reads the tables, since the tables
 * are the result of that call. From there the same rows are followed outwards: through the bounded
 * row access, into a file and back, and into the text listing. Failing input is checked by its
 * return code or exception and by what remains in the tables afterwards.
 */
#include "interpreter/SpeedProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "tests/support/TempDir.h"

namespace nelvo::interp {
namespace {

using Row = std::array<int64_t, 8>;

// Number 0 selects the acceleration table and any other number the deceleration table, the same
// numbering GetItem is tested with below.
std::vector<double> Positions(const TSpeedProfile& p, int profileNo) {
  std::vector<double> result;
  for (const auto& row : profileNo == 0 ? p.AccelerationTable() : p.DecelerationTable()) {
    result.push_back(row->s);
  }
  return result;
}

// Copies whole rows by value, so a snapshot taken before a failing Load can be compared with the
// table afterwards.
std::vector<Row> Reloads(const TSpeedProfile& p, int profileNo) {
  std::vector<Row> result;
  for (const auto& row : profileNo == 0 ? p.AccelerationTable() : p.DecelerationTable()) {
    result.push_back(row->TReload);
  }
  return result;
}

// Sets equal and opposite accelerations and leaves every other parameter at its default. No table
// is calculated here, so a test has to call a calculation itself.
class SpeedProfileTest : public testing::Test {
protected:
  void SetUp() override {
    profile.SetaI(100);
    profile.SetaII(-100);
  }
  TSpeedProfile profile;
};

// With accelerations of equal size the two tables must match row by row, which shows that the sign
// of aII has no effect on positions or step times.
TEST_F(SpeedProfileTest, BothTablesTakeTheSizeOfTheirAcceleration) {
  ASSERT_EQ(profile.CalcProfile(), 0);
  ASSERT_EQ(profile.AccelerationTable().size(), 51u);
  EXPECT_EQ(Reloads(profile, 0), Reloads(profile, 1));
  EXPECT_EQ(Positions(profile, 0), Positions(profile, 1));

  const TProfileDataItem& first = *profile.AccelerationTable().front();
  EXPECT_EQ(first.s, 100);
  // The index works as a bit mask of the axes that step together. Entries 1, 2 and 4 are single
  // axes with 2025, entries 3, 5 and 6 are pairs with 2813, entry 7 is all three with 3402, and
  // entry 0 moves nothing. For x, going from 0.0001 to 0.00012 at acceleration 100 takes
  // sqrt(0.00024 / 100) - sqrt(0.0002 / 100) = 0.00013498 s, which is 2024.7 counts at 15 MHz and
  // rounds to 2025.
  EXPECT_EQ(first.TReload, (Row{0, 2025, 2025, 2813, 2025, 2813, 2813, 3402}));
  EXPECT_NEAR(profile.DeltaS()[1], 2e-5, 1e-12);
  // A combined step is the diagonal of its single steps: 2e-5 times the root of 2 for two axes,
  // and times the root of 3 for three.
  EXPECT_NEAR(profile.DeltaS()[3], 2.828e-5, 1e-8);
  EXPECT_NEAR(profile.DeltaS()[7], 3.464e-5, 1e-8);

  // The rows walk up the ramp to sMax, the steps getting shorter.
  const std::vector<double> s = Positions(profile, 0);
  EXPECT_NEAR(s.back(), 1e6, 1);
  for (size_t i = 1; i < s.size(); ++i) {
    EXPECT_GT(s[i], s[i - 1]);
    // Positions must grow strictly, but reload values are whole counts, so two neighbouring rows
    // may round to the same one.
    EXPECT_LE(profile.AccelerationTable()[i]->TReload[1],
              profile.AccelerationTable()[i - 1]->TReload[1]);
  }
}

// Input that gives no usable step time returns -1 and leaves both tables empty. A row count of 0
// or below is not an error: it returns 0 and gives no rows.
TEST_F(SpeedProfileTest, NothingIsComputedWithoutAFiniteStepTime) {
  struct Case {
    const char* name;
    double aI, aII, sMin, resolutionX;
    int32_t items;
    int32_t result;
    size_t rows;
  };
  const Case cases[] = {
      {"aI 0", 0, -100, 0.0001, 2e-5, 51, -1, 0},
      {"aII 0", 100, 0, 0.0001, 2e-5, 51, -1, 0},
      {"aI not a number", std::nan(""), -100, 0.0001, 2e-5, 51, -1, 0},
      {"negative start", 100, -100, -1, 2e-5, 51, -1, 0},
      {"x does not step", 100, -100, 0, 0, 51, -1, 0},
      {"one row", 100, -100, 0.0001, 2e-5, 1, 0, 1},
      {"no rows", 100, -100, 0.0001, 2e-5, 0, 0, 0},
      {"negative row count", 100, -100, 0.0001, 2e-5, -4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSpeedProfile p;
    p.SetaI(100);
    p.SetaII(-100);
    // A good calculation fills both tables with 51 rows first. An empty table after the second
    // call therefore proves that old rows were dropped, not merely that none were added.
    ASSERT_EQ(p.CalcProfile(), 0);
    p.SetaI(c.aI);
    p.SetaII(c.aII);
    p.SetsMin(c.sMin);
    p.Resolution()[0] = c.resolutionX;
    p.mSetMaxDataItems(c.items);
    EXPECT_EQ(p.CalcProfile(), c.result);
    EXPECT_EQ(p.AccelerationTable().size(), c.rows);
    EXPECT_EQ(p.DecelerationTable().size(), c.rows);
  }
}

TEST_F(SpeedProfileTest, TheStandardSpeedsFillTheAccelerationTableOnly) {
  // The 10 set here must not survive: this calculation sets the row count to 51 itself.
  profile.mSetMaxDataItems(10);
  profile.CalcBasedOnStandardSpeed();
  EXPECT_EQ(profile.MaxDataItems(), 51);
  ASSERT_EQ(profile.AccelerationTable().size(), 51u);
  EXPECT_TRUE(profile.DecelerationTable().empty());
  const TProfileDataItem& last = *profile.AccelerationTable().back();
  // v 60 at A = 100000: p = 0.018; half the x step time in 15 MHz counts.
  EXPECT_DOUBLE_EQ(last.s, 60.0 * 60 / 2 / 100000);
  // The extra 2e-5 is one x step beyond the position 0.018. The time comes to about 3.332e-7 s, or
  // 2.499 half counts, so the expected reload value is 2. Unlike CalcProfile, which stores 0.0001
  // as 100, this table keeps the position unscaled.
  const double t = std::sqrt(2 * (0.018 + 2e-5) / 1e5) - std::sqrt(2 * 0.018 / 1e5);
  EXPECT_EQ(last.TReload[1], static_cast<int64_t>(std::nearbyint(t * 15000000 / 2)));
  EXPECT_EQ(profile.AccelerationTable().front()->s, 0);

  // A profile whose accelerations were never set gets no rows at all.
  TSpeedProfile idle;
  idle.CalcBasedOnStandardSpeed();
  EXPECT_TRUE(idle.AccelerationTable().empty()) << "needs both accelerations";
}

// GetItem hands out seven reload values, leaving out entry 0 of the table row. A table number
// other than 0 or 1 gives -2, and a row outside 0 to 50 gives -1.
TEST_F(SpeedProfileTest, RowsGoOutAsTheControllerHoldsThem) {
  ASSERT_EQ(profile.CalcProfile(), 0);
  TSpeedProfileDataItem item;
  EXPECT_EQ(profile.GetItem(0, 0, item), 0);
  EXPECT_EQ(item.s, 100u);
  EXPECT_EQ(item.Reload, (std::array<uint32_t, 7>{2025, 2025, 2813, 2025, 2813, 2813, 3402}));
  EXPECT_EQ(profile.GetItem(50, 1, item), 0);
  EXPECT_EQ(profile.GetItem(0, 2, item), -2);
  EXPECT_EQ(profile.GetItem(-1, 0, item), -1);
  EXPECT_EQ(profile.GetItem(51, 0, item), -1);

  // Positions beyond 32 bits do not fit the controller's row.
  profile.SetsMax(5000);
  // Positions are stored times 1e6, so the last row for 5000 is 5e9, above the largest 32-bit
  // value 4294967295. The calculation itself still succeeds; the error comes when the row is
  // converted.
  ASSERT_EQ(profile.CalcProfile(), 0);
  EXPECT_THROW(profile.GetItem(50, 0, item), platform::ERangeError);

  // The resolution is scaled by 1e6 too: 2e-5 becomes 20. Valid axis numbers run from 0 to 2.
  EXPECT_EQ(profile.GetResolution(2), 20);
  EXPECT_EQ(profile.GetResolution(3), -1);
  EXPECT_EQ(profile.GetResolution(-1), -1);
}

TEST_F(SpeedProfileTest, TheFileRoundTripsAndADamagedOneChangesNothing) {
  test::TempDir dir;
  const std::string file = (dir / "ramp.bin").string();
  ASSERT_EQ(profile.CalcProfile(), 0);
  // Differs from the default 15000000, so the value read back must come from the file.
  profile.SetTimerFrequency(12000000);
  EXPECT_EQ(profile.SaveToFile(file), 0);
  // The size is 20 bytes of header plus, for each table, a 4-byte count and 51 rows of 68 bytes: 8
  // for the position, 4 for the reload count and 7 times 8 for the reloads. That is 20 + 2 * (4 +
  // 51 * 68) = 6964, so a changed layout shows here.
  EXPECT_EQ(std::filesystem::file_size(file), 6964u);

  TSpeedProfile loaded;
  EXPECT_EQ(loaded.LoadFromFile(file), 0);
  EXPECT_EQ(loaded.aI(), 100);
  EXPECT_EQ(loaded.aII(), -100);
  EXPECT_EQ(loaded.TimerFrequency(), 12000000);
  EXPECT_EQ(Reloads(loaded, 0), Reloads(profile, 0));
  EXPECT_EQ(Reloads(loaded, 1), Reloads(profile, 1));
  EXPECT_EQ(Positions(loaded, 1), Positions(profile, 1));

  platform::BinaryWriter whole;
  profile.Store(whole);
  const std::vector<uint8_t> bytes = whole.Data();
  // The stored table with one count overwritten.
  const auto damaged = [&](size_t at, int32_t value) {
    platform::BinaryWriter w;
    profile.Store(w);
    // Seeking back overwrites four bytes in place, so the length stays right and the count alone
    // is wrong.
    w.Seek(at);
    w.WriteInt32(value);
    return w.TakeData();
  };
  const size_t firstCount = 20;
  // Skips the table's row count (4 bytes) and the first row's position (8 bytes) to reach that
  // row's reload count, at offset 32.
  const size_t firstRowCount = firstCount + 4 + 8;
  const std::vector<std::vector<uint8_t>> broken = {
      std::vector<uint8_t>(bytes.begin(), bytes.end() - 1),   // cut short
      damaged(firstCount, -1), damaged(firstCount, 1000000),  // more rows than bytes
      damaged(firstRowCount, 8),                              // a row of eight reloads
  };
  // The values differ from those in the stored data, so a partly applied load would show in aI, in
  // the timer frequency or in the rows.
  TSpeedProfile other;
  other.SetaI(5);
  other.SetaII(-7);
  ASSERT_EQ(other.CalcProfile(), 0);
  const std::vector<Row> before = Reloads(other, 0);
  for (const auto& data : broken) {
    // Every damaged block gets its own reader but the same target, so the target has to withstand
    // all the failed loads in a row.
    platform::BinaryReader reader(data);
    try {
      other.Load(reader);
      ADD_FAILURE() << "loaded";
    } catch (const platform::Exception& e) {
      EXPECT_STREQ(e.what(), "error in saving ramp to file");
    }
    EXPECT_EQ(other.aI(), 5);
    EXPECT_EQ(other.TimerFrequency(), 15000000);
    EXPECT_EQ(Reloads(other, 0), before);
    EXPECT_EQ(other.DecelerationTable().size(), 51u);
  }
  EXPECT_THROW(other.LoadFromFile((dir / "missing.bin").string()), platform::Exception);
  // A missing folder is not created on saving; the call throws.
  EXPECT_THROW(other.SaveToFile((dir / "no" / "folder.bin").string()), platform::Exception);
}

TEST_F(SpeedProfileTest, TheListingIsCSource) {
  ASSERT_EQ(profile.CalcProfile(), 0);
  std::vector<std::string> lines;
  profile.ShowProfile([&](const std::string& line) { lines.push_back(line); });
  // Ten lines of heading, one line per row, and the closing brace. The comparison below takes
  // eleven lines, so it also covers the format of the first row, with its seven reloads padded to
  // eight digits.
  ASSERT_EQ(lines.size(), 10u + 51 + 1);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 11);
  EXPECT_EQ(head,
            (std::vector<std::string>{
                "/*----------------------------------------------------",
                "NELVO Speed profile",
                "Timer Frequency: 15000000 [Hz]",
                "Accelleration: 100.0000 [mm/s2]",
                "Resolution X: 20.0000 [mm]",
                "Resolution Y: 20.0000 [mm]",
                "----------------------------------------------------*/",
                "",
                "TSpeedTabItem SpeedProfileTab[SPEED_TAB_SIZE] =",
                "{",
                "{102400000,  00002025  ,  00002025  ,  00002813  ,  00002025  ,  00002813  ,  "
                "00002813  ,  00003402  },",
            }));
  EXPECT_EQ(lines.back(), "};");
}

}  // namespace
}  // namespace nelvo::interp
