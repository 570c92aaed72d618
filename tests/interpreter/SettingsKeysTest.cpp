#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "interpreter/LAHBuffer.h"
#include "tests/interpreter/InterpreterFixture.h"

namespace nelvo::interp::test {
namespace {

// The interpreter's, the planner's and the knife's settings files spelled
// key by key as they hold them, each value apart from its default: a key
// misspelled alike in the reader and the writer would pass every round trip.
class SettingsKeysTest : public InterpreterTest {
protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    // Other tests plan with the planner's file as it stands.
    std::ifstream in(AppData() / "LAHProcessor.ini", std::ios::binary);
    mHadPlannerFile = in.good();
    std::ostringstream text;
    text << in.rdbuf();
    mPlannerFile = text.str();
    for (const char* name : {"CamProcessor.ini", "LAHProcessor.ini", "TANCalc.ini"}) {
      std::filesystem::copy_file(std::string(NELVO_SETTINGS_FIXTURES) + "/" + name,
                                 AppData() / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  void TearDown() override {
    InterpreterTest::TearDown();
    std::filesystem::remove(AppData() / "LAHProcessor.ini");
    if (mHadPlannerFile) {
      WriteFile(AppData() / "LAHProcessor.ini", mPlannerFile);
    }
  }

  bool mHadPlannerFile = false;
  std::string mPlannerFile;
};

TEST_F(SettingsKeysTest, EveryKeyOfTheFixturesIsRead) {
  const TCncProcessor processor("", 20);
  EXPECT_FALSE(processor.ArcApproximation());
  EXPECT_DOUBLE_EQ(processor.SafteyZUp(), 7.5);
  const TTANModeCalc& knife = processor.Generators.mTanModeCalc;
  EXPECT_DOUBLE_EQ(knife.phiMax(), 12);
  EXPECT_DOUBLE_EQ(knife.dzUp(), 3);
  EXPECT_DOUBLE_EQ(knife.dzDn(), 1.5);
  EXPECT_DOUBLE_EQ(knife.FeedDn(), 350);
  EXPECT_DOUBLE_EQ(knife.Feeda(), 550);
  EXPECT_DOUBLE_EQ(knife.aFactor(), 1.25);
  EXPECT_DOUBLE_EQ(knife.MinXYChange(), 0.4);

  const TLAHBuffer planner(50);
  EXPECT_TRUE(planner.dvMax().Equal(core::TCVector(1.5, 2.5, 3.5, 4.5), 0));
  EXPECT_EQ(planner.LABLen(), 150);
}

}  // namespace
}  // namespace nelvo::interp::test
