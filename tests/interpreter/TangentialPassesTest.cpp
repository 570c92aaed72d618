#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/IniFile.h"
#include "tests/interpreter/InterpreterFixture.h"
#include "tests/machine/settings/ReportRecorder.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;

// The knife axis as the interpreter runs it: switched on after the load's
// reset, as a G126 word does, and run by the final passes on the root list.
class TangentialPassesTest : public InterpreterTest {
protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    UseTool(1, 2);
    cnc->C0() = core::TCVector(50, 50, 10, 0);
  }

  TTANModeCalc& Knife() { return cnc->Generators.mTanModeCalc; }

  void RunWithKnife(const std::vector<std::string>& lines) {
    TPassTrace trace = StartPasses(lines);
    Knife().mSetEnable(true);
    FinishPasses(trace);
    EXPECT_EQ(trace.finalSteps, 1);
    EXPECT_EQ(Errors(), 0);
  }

  static std::filesystem::path KnifeSettings() { return AppData() / "TANCalc.ini"; }
  static double KnifeSetting(const char* key) {
    return platform::IniFile(KnifeSettings().string()).ReadFloat("TANCalcSettings", key, -1);
  }
};

const std::vector<std::string> Square = {"G00 X0 Y0 Z0", "G01 X10", "G01 Y10",
                                         "G01 X0",       "G01 Y0",  "G00 Z5"};

TEST_F(TangentialPassesTest, TheSquareGetsItsKnifeAngleAndALiftAtEveryLaterCorner) {
  RunWithKnife(Square);
  // The approach ends at the first side's angle, the retract keeps the
  // last one; each later corner lifts by dzUp, turns and plunges to dzDn
  // below the corner.
  EXPECT_THAT(
      MovesOnly(cnc->CommandList()),
      ElementsAre("TCncExG00 50,50,10 > 0,0,0", "TCncExG01 0,0,0 > 10,0,0",
                  "TCncExG00 10,0,0 > 10,0,2", "TCncExG01 10,0,2 > 10,0,2 a90",
                  "TCncExG01 10,0,2 a90 > 10,0,-1 a90", "TCncExG01 10,0,0 a90 > 10,10,0 a90",
                  "TCncExG00 10,10,0 a90 > 10,10,2 a90", "TCncExG01 10,10,2 a90 > 10,10,2 a180",
                  "TCncExG01 10,10,2 a180 > 10,10,-1 a180", "TCncExG01 10,10,0 a180 > 0,10,0 a180",
                  "TCncExG00 0,10,0 a180 > 0,10,2 a180", "TCncExG01 0,10,2 a180 > 0,10,2 a270",
                  "TCncExG01 0,10,2 a270 > 0,10,-1 a270", "TCncExG01 0,10,0 a270 > 0,0,0 a270",
                  "TCncExG00 0,0,0 a270 > 0,0,5 a270"));
}

TEST_F(TangentialPassesTest, TheKnifeFollowsTheOffsetPathAgainstTheActiveZero) {
  mGroup.WPx(0).a() = 30;
  cnc->mSetWPG(&mGroup);
  RunWithKnife({"G00 X0 Y0 Z0", "G41", "G01 X10", "G01 Y10", "G01 X0", "G01 Y0", "G00 Z5"});
  const std::vector<std::string> moves = MovesOnly(cnc->CommandList());
  ASSERT_EQ(moves.size(), 15u);
  EXPECT_EQ(moves[0], "TCncExG00 50,50,10 > 1,1,0 a-30");
  EXPECT_EQ(moves[1], "TCncExG01 1,1,0 a-30 > 9,1,0 a-30");
  EXPECT_EQ(moves[4], "TCncExG01 9,1,2 a60 > 9,1,-1 a60");
  EXPECT_EQ(moves[13], "TCncExG01 1,9,0 a240 > 1,1,0 a240");
}

TEST_F(TangentialPassesTest, EveryLoadStartsWithTheKnifeOff) {
  Knife().mSetEnable(true);
  // The load's reset switches it off, so the passes leave a alone.
  const TPassTrace trace = RunPasses(Square);
  EXPECT_EQ(trace.finalSteps, 1);
  EXPECT_FALSE(Knife().Enabled());
  EXPECT_THAT(MovesOnly(cnc->CommandList()),
              ElementsAre("TCncExG00 50,50,10 > 0,0,0", "TCncExG01 0,0,0 > 10,0,0",
                          "TCncExG01 10,0,0 > 10,10,0", "TCncExG01 10,10,0 > 0,10,0",
                          "TCncExG01 0,10,0 > 0,0,0", "TCncExG00 0,0,0 > 0,0,5"));

  Knife().mSetEnable(true);
  cnc->Reset();
  EXPECT_FALSE(Knife().Enabled());
}

TEST_F(TangentialPassesTest, KnifeSettingsAreReadAtCreationAndWrittenAtTheEnd) {
  // The fixture's interpreter found no file and wrote the defaults.
  const std::pair<const char*, double> defaults[] = {
      {"phiMax", 10}, {"dzUp", 2},    {"dzDn", 1},         {"FeedDn", 300},
      {"Feeda", 500}, {"aFactor", 1}, {"MinXYChange", 0.3}};
  for (const auto& [key, value] : defaults) {
    EXPECT_EQ(KnifeSetting(key), value) << key;
  }

  // What the settings dialog changed is there for the next start.
  Knife().SetphiMax(95);
  Knife().SetdzUp(4);
  cnc.reset();
  EXPECT_EQ(KnifeSetting("phiMax"), 95);
  EXPECT_EQ(KnifeSetting("dzUp"), 4);

  cnc = std::make_unique<TCncProcessor>("", 20);
  cnc->SetC0Aux(&mAux);
  cnc->mSetWPG(&mGroup);
  cnc->SetSleep([](uint32_t) {});
  EXPECT_EQ(Knife().phiMax(), 95);
  EXPECT_EQ(Knife().dzUp(), 4);
  // No corner of the square turns by more than 95 degrees.
  RunWithKnife(Square);
  EXPECT_EQ(MovesOnly(cnc->CommandList()).size(), 6u);
}

// Either settings file may fail; the other one is still written, and the
// interpreter reports the failure.
TEST_F(TangentialPassesTest, AFailedSettingsFileDoesNotLoseTheOther) {
  const struct {
    const char* blocked;
    const char* written;
  } cases[] = {{"TANCalc.ini", "CamProcessor.ini"}, {"CamProcessor.ini", "TANCalc.ini"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocked);
    std::filesystem::remove_all(AppData() / "TANCalc.ini");
    std::filesystem::remove_all(AppData() / "CamProcessor.ini");
    // A folder in the file's place can be neither read nor replaced.
    std::filesystem::create_directory(AppData() / c.blocked);
    const nelvo::test::ReportRecorder reports;
    EXPECT_EQ(cnc->WriteIniFile(), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(AppData() / c.written));
    EXPECT_EQ(reports.texts().size(), 1u);
    EXPECT_EQ(cnc->ReadConfiguration(), -1);
    std::filesystem::remove_all(AppData() / c.blocked);
  }
}

}  // namespace
}  // namespace nelvo::interp::test
