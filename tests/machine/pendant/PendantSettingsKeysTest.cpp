#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "machine/pendant/HandWheelDriver.h"
#include "machine/pendant/HandwheelSettings.h"
#include "platform/EventLoop.h"
#include "platform/Timer.h"
#include "tests/machine/pendant/PendantFixture.h"
#include "tests/machine/settings/ReportRecorder.h"
#include "tests/support/TempDir.h"

namespace nelvo::machine {
namespace {

// The pendant's settings file spelled key by key as the file holds it, each
// value apart from its default: a key misspelled alike in the reader and the
// writer would pass every round trip.
TEST(PendantSettingsKeysTest, TheDriverReadsEveryKeyOfItsFixture) {
  nelvo::test::TempDir dir;
  std::filesystem::copy_file(std::string(NELVO_SETTINGS_FIXTURES) + "/Handwheel.ini",
                             HandwheelIniFileName(dir.str()));
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  nelvo::test::ReportRecorder reports;
  THandWheelDriver driver{loop, clock, test::ShortTimeouts(), dir.str()};
  driver.ReadIniFile();
  EXPECT_TRUE(reports.texts().empty());

  EXPECT_EQ(driver.ComPort(), "COM8");
  EXPECT_TRUE(driver.InvertRTS());
  EXPECT_FALSE(driver.BuzzerWanted());
  EXPECT_EQ(driver.KeyIntervall(), 250);
  for (int axis = 0; axis < 4; ++axis) {
    SCOPED_TRACE(axis);
    const TNHWAxisDescriptor& d = driver.NHWAxisDescriptor()[static_cast<size_t>(axis)];
    // Accelerations in mm/s2 and speeds in mm/min become um/s2 and um/s.
    EXPECT_EQ(d.aI, (410 + axis) * 1000 + 500);
    EXPECT_EQ(d.aII, (720 + axis) * 1000 + 250);
    const std::array<int32_t, 5> speeds{d.vI, d.vII, d.vIII, d.dvUpMax, d.dvDownMax};
    for (int j = 0; j < 5; ++j) {
      EXPECT_EQ(speeds[static_cast<size_t>(j)], (600 + 6 * (5 * axis + j + 1)) * 1000 / 60) << j;
    }
    EXPECT_EQ(d.Resolution, 1000 + axis);
    for (int step = 0; step < 4; ++step) {
      EXPECT_EQ(d.JoggMultiplyer[static_cast<size_t>(step)], 2 + 10 * axis + step) << step;
    }
  }
  EXPECT_EQ(driver.WheelDescriptor(), (TNHWWheelDescriptor{500, 130, 140, 520}));
}

}  // namespace
}  // namespace nelvo::machine
