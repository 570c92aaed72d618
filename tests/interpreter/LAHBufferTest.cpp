/*
 * Pins down the look-ahead planner with small programs whose speeds can be worked out by hand. A
 * test usually builds a PlannerProgram, hands its list to the planner through Configure, and then
 * steps the planner with Process or RunToEnd. The results are read from the moves themselves, so
 * the references returned while building stay in use after planning. Further tests cover the
 * settings file, the errors and the state they leave, progress and cancelling from a second
 * thread, and delivery of the finished event through an event loop.
 */
#include "interpreter/LAHBuffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/AppDataDir.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "platform/EventLoop.h"
#include "platform/IniFile.h"
#include "tests/interpreter/PlannerProgram.h"

namespace nelvo::interp {
namespace {

using test::PlannerProgram;
using test::PlannerSettings;

std::string SettingsFile() {
  return core::AppDataDir() + "LAHProcessor.ini";
}

// Every test starts without a settings file and records what is reported.
class LAHBufferTest : public testing::Test {
protected:
  void SetUp() override {
    // Uses remove_all because the path may hold a folder, which one of the tests creates there.
    std::filesystem::remove_all(SettingsFile());
    previous = platform::SetErrorReportHandler(
        [this](const std::string& text) { reports.push_back(text); });
  }
  void TearDown() override {
    // The handler captures this fixture, so it has to be replaced before the fixture is destroyed.
    platform::SetErrorReportHandler(previous);
    std::filesystem::remove_all(SettingsFile());
  }
  static void WriteSettings(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // planner reads it.
    std::ofstream(SettingsFile()) << "[LAHProcessorSettings]\n" << text;
  }

  std::vector<std::string> reports;
  platform::ErrorReportHandler previous;
};

// The three speeds as the planner leaves them, mm/min.
std::vector<double> Speeds(const core::TCncExG01& m) {
  return {m.mvI, m.mvII, m.mvIII};
}

MATCHER_P(SpeedsNear, expected, "") {
  const std::vector<double> speeds = Speeds(arg);
  *result_listener << "speeds " << speeds[0] << ", " << speeds[1] << ", " << speeds[2];
  for (size_t i = 0; i < 3; ++i) {
    // The tolerance of 0.001 mm/min leaves room for expected values rounded to three decimals,
    // such as 268.328.
    if (std::fabs(speeds[i] - expected[i]) > 1e-3) {
      return false;
    }
  }
  return true;
}

TEST_F(LAHBufferTest, AMissingSettingsFileIsWrittenWithTheFreshValues) {
  TLAHBuffer planner(50);
  EXPECT_EQ(planner.LABLen(), 50);
  EXPECT_EQ(planner.MaxBufferDepth(), 200);
  EXPECT_TRUE(planner.dvMax().Equal(core::TCVector(0.5), 0));

  const platform::IniFile ini(SettingsFile());
  for (const char* key : {"dvMaxx", "dvMaxy", "dvMaxz", "dvMaxa"}) {
    EXPECT_EQ(ini.ReadString("LAHProcessorSettings", key, ""), "0.5") << key;
  }
  EXPECT_EQ(ini.ReadString("LAHProcessorSettings", "LAHdepth", ""), "50");
  // The file gets 55 although the planner reports 200. On reading, small maxima are raised: the
  // next test stores 1 and gets 200, while 300 is kept.
  EXPECT_EQ(ini.ReadString("LAHProcessorSettings", "MaxLAHdepth", ""), "55");
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(TLAHBuffer(0).LABLen(), 50) << "the file now holds 50";
}

TEST_F(LAHBufferTest, StoredValuesThatCannotPlanFallBack) {
  struct Case {
    const char* text;
    int32_t depth;
    int32_t maxDepth;
    core::TCVector dvMax;
  };
  // These fallbacks differ from the values of a missing file: a file without keys gives depth 100
  // and dvMax 2, not 50 and 0.5. A dvMax of 0 is accepted, but a negative one or nan falls back
  // for that axis alone.
  const Case cases[] = {
      {"", 100, 800, core::TCVector(2.0)},
      {"LAHdepth=0\nMaxLAHdepth=1\n", 100, 200, core::TCVector(2.0)},
      {"LAHdepth=-3\nMaxLAHdepth=300\n", 100, 300, core::TCVector(2.0)},
      {"LAHdepth=7\ndvMaxx=-1\ndvMaxy=nan\ndvMaxz=0\ndvMaxa=1.5\n", 7, 800,
       core::TCVector(2.0, 2.0, 0, 1.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteSettings(c.text);
    TLAHBuffer planner(50);
    // Falling back counts as a successful read, so the result is 0 and nothing is reported.
    EXPECT_EQ(planner.ReadConfiguration(), 0);
    EXPECT_EQ(planner.LABLen(), c.depth);
    EXPECT_EQ(planner.MaxBufferDepth(), c.maxDepth);
    EXPECT_TRUE(planner.dvMax().Equal(c.dvMax, 0));
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(LAHBufferTest, ASettingsFileThatCannotBeWrittenIsAFailure) {
  // A folder in the file's place: it is no file to read, and none can
  // replace it.
  std::filesystem::create_directory(SettingsFile());
  // The constructor does not throw when it cannot create the file; the failure reaches the report
  // handler, which makes this the first of the three reports.
  TLAHBuffer planner(50);
  EXPECT_EQ(planner.ReadConfiguration(), -1);
  EXPECT_EQ(planner.WriteConfiguration(), -1);
  EXPECT_EQ(reports.size(), 3u) << "creation, read and write each report";
}

// The worked corner: +x then +y at 600 mm/min with dvMax 0.5 mm/s meets at
// 0.5 mm/s, which is 30 mm/min.
TEST_F(LAHBufferTest, ACornerIsLimitedByTheJumpOfTheVelocity) {
  PlannerProgram p;
  p.F(600);
  auto& first = p.G01(10, 0);
  auto& second = p.G01(10, 10);
  TLAHBuffer planner(50);
  test::Configure(planner, PlannerSettings{}, &p.list);
  EXPECT_EQ(test::RunToEnd(planner), 2) << "plans the window, finishes the next step";
  // The cruise speed is reached because 10 mm/s needs only 0.5 mm at 100 mm/s², and the move is 10
  // mm long.
  EXPECT_THAT(first, SpeedsNear(std::vector<double>{0, 600, 30}));
  EXPECT_THAT(second, SpeedsNear(std::vector<double>{30, 600, 0}));
  EXPECT_DOUBLE_EQ(first.mF, 10);
  EXPECT_DOUBLE_EQ(first.maI, 100);
  EXPECT_DOUBLE_EQ(first.maII, -100);
  EXPECT_EQ(planner.FGetProgress(), 100);
}

// A corner into a faster move is limited by the slower one's feed too; and
// a lone last move starts from what its predecessor really left with.
TEST_F(LAHBufferTest, JunctionsStayWithinBothFeedsAndLoneMovesStartFromTheirPredecessor) {
  struct Case {
    const char* name;
    int32_t feed1, feed2;
    double x1, x2;
    PlannerSettings settings;
    std::vector<double> first, second;
  };
  // In the second case the first move is 0.1 mm long, so from rest it reaches sqrt(2 * 100 * 0.1)
  // = 4.472 mm/s, or 268.328 mm/min. The last move must start at that speed and not at the feed of
  // 600, which the straight junction would otherwise allow.
  const Case cases[] = {
      {"rising feed", 300, 600, 10, 20, PlannerSettings{.dvMax = 10}, {0, 300, 300}, {300, 600, 0}},
      {"depth 2",
       600,
       600,
       0.1,
       10.1,
       PlannerSettings{.depth = 2},
       {0, 268.328, 268.328},
       {268.328, 600, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlannerProgram p;
    p.F(c.feed1);
    auto& first = p.G01(c.x1, 0);
    p.F(c.feed2);
    auto& second = p.G01(c.x2, 0);
    TLAHBuffer planner(50);
    test::Configure(planner, c.settings, &p.list);
    test::RunToEnd(planner);
    EXPECT_THAT(first, SpeedsNear(c.first));
    EXPECT_THAT(second, SpeedsNear(c.second));
  }
}

TEST_F(LAHBufferTest, ShortMovesAreLeftUnplannedAndRapidsUseTheRapidFeed) {
  PlannerProgram p;
  p.F(600);
  auto& tiny = p.G01(1e-6, 0);
  auto& rapid = p.G00(10, 0);
  TLAHBuffer planner(50);
  test::Configure(planner, PlannerSettings{.g00Feed = 1200}, &p.list);
  test::RunToEnd(planner);
  // The feed is filled in even for a move too short to plan, but its speeds stay at 0, feed, 0.
  EXPECT_THAT(tiny, SpeedsNear(std::vector<double>{0, 600, 0}));
  EXPECT_DOUBLE_EQ(tiny.mF, 10);
  EXPECT_DOUBLE_EQ(rapid.mF, 20);
  // At 20 mm/s the ramps take 2 mm each, so the 10 mm rapid reaches its full feed.
  EXPECT_THAT(rapid, SpeedsNear(std::vector<double>{0, 1200, 0}));
}

TEST_F(LAHBufferTest, AnEmptyListFinishesInOneStep) {
  core::TCncRefList empty;
  TLAHBuffer planner(50);
  int raised = 0;
  // Without an event loop the handler runs inside Process, so the count can be checked right after
  // the call.
  planner.OnFinished = [&](const void* sender) {
    EXPECT_EQ(sender, &planner);
    ++raised;
  };
  test::Configure(planner, PlannerSettings{}, &empty);
  EXPECT_EQ(planner.FGetProgress(), 0) << "nothing examined yet";
  // The step that finishes still returns 0; only calls after it return 2, and they do not raise
  // the event again.
  EXPECT_EQ(planner.Process(), 0);
  EXPECT_TRUE(planner.finished());
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(planner.FGetProgress(), 100);
  EXPECT_EQ(planner.Progress(), 100);
  EXPECT_EQ(planner.Process(), 2) << "finished: nothing more to do";
  EXPECT_EQ(raised, 1);
}

TEST_F(LAHBufferTest, ProgressRoundsHalvesToEvenAndFillCountsTheWindow) {
  PlannerProgram p;
  for (int i = 1; i <= 8; ++i) {
    p.G01(i, i % 2);
  }
  TLAHBuffer planner(50);
  test::Configure(planner, PlannerSettings{.depth = 1}, &p.list);
  EXPECT_EQ(planner.FGetProgress(), 0);
  std::vector<int32_t> progress;
  for (int i = 0; i < 3; ++i) {
    planner.Process();
    progress.push_back(planner.FGetProgress());
  }
  // With depth 1 each step examines one of the 8 moves: 12.5 becomes 12, 25 stays, and 37.5
  // becomes 38.
  EXPECT_EQ(progress, (std::vector<int32_t>{12, 25, 38}));

  // Configuring again restarts the unfinished planner at the beginning of the same list.
  test::Configure(planner, PlannerSettings{.depth = 4}, &p.list);
  planner.Process();
  // Three of the four places are still occupied, hence 75 percent.
  EXPECT_DOUBLE_EQ(planner.Fill(), 75) << "four examined, the oldest planned";
}

TEST_F(LAHBufferTest, WithoutCommandListWithoutDepthOrWithALoweredDepthPlanningEnds) {
  PlannerProgram p;
  p.F(600);
  for (int i = 1; i <= 20; ++i) {
    p.G01(i, i % 2);
  }
  struct Case {
    const char* name;
    std::function<void(TLAHBuffer&)> arrange;
    const char* text;
  };
  const Case cases[] = {
      {"no list", [](TLAHBuffer& b) { b.SetCmdList(nullptr); },
       "Look-ahead planner has no command list"},
      {"depth 0", [](TLAHBuffer& b) { b.SetLABLen(0); },
       "Look-ahead depth LAHdepth must be 1 or more"},
      {"depth lowered",
       [](TLAHBuffer& b) {
         // One step fills the window at depth 5, so the new depth of 2 is smaller than what the
         // window already holds.
         b.Process();
         b.SetLABLen(2);
       },
       "Look-ahead depth was lowered during planning, load the program again"},
      {"a1 0", [](TLAHBuffer& b) { b.SetaI(0); },
       "Acceleration a1 must be above 0 and deceleration a2 below 0"},
      {"a2 0", [](TLAHBuffer& b) { b.SetaII(0); },
       "Acceleration a1 must be above 0 and deceleration a2 below 0"},
      {"a1 not a number", [](TLAHBuffer& b) { b.SetaI(std::nan("")); },
       "Acceleration a1 must be above 0 and deceleration a2 below 0"},
      {"a2 endless", [](TLAHBuffer& b) { b.SetaII(-std::numeric_limits<double>::infinity()); },
       "Acceleration a1 must be above 0 and deceleration a2 below 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLAHBuffer planner(50);
    int raised = 0;
    planner.OnFinished = [&](const void*) { ++raised; };
    test::Configure(planner, PlannerSettings{.depth = 5}, &p.list);
    // Runs after Configure, so each case spoils exactly one setting of a planner that could
    // otherwise plan.
    c.arrange(planner);
    try {
      planner.Process();
      ADD_FAILURE() << "no error";
    } catch (const ELAHBufferError& e) {
      EXPECT_STREQ(e.what(), c.text);
      // These errors belong to no single move, so line and block both carry -2.
      EXPECT_EQ(e.Line(), -2);
      EXPECT_EQ(e.Block(), -2);
    }
    EXPECT_TRUE(planner.finished());
    EXPECT_FALSE(planner.isRunning());
    // A failure also sets finished, which ends loops that wait for it, but OnFinished stays
    // silent: the event marks a completed plan only.
    EXPECT_EQ(raised, 0);
  }
}

TEST_F(LAHBufferTest, AMoveWithoutFeedOrLengthNamesItsLine) {
  struct Case {
    const char* name;
    std::function<void(PlannerProgram&)> build;
    const char* text;
  };
  const Case cases[] = {
      {"F0",
       [](PlannerProgram& p) {
         p.F(0);
         p.G01(10, 0);
       },
       "Feed of a move is 0 or less, the move cannot be planned"},
      {"rapid without rapid feed", [](PlannerProgram& p) { p.G00(10, 0); },
       "Feed of a move is 0 or less, the move cannot be planned"},
      {"endless point",
       [](PlannerProgram& p) { p.G01(std::numeric_limits<double>::infinity(), 0); },
       "Length of a move is not a number, the move cannot be planned"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlannerProgram p;
    p.F(600);
    p.G01(1, 0);
    c.build(p);
    TLAHBuffer planner(50);
    // The rapid feed of 0 matters only in the case with a rapid; the other two contain none.
    test::Configure(planner, PlannerSettings{.g00Feed = 0}, &p.list);
    try {
      test::RunToEnd(planner);
      ADD_FAILURE() << "no error";
    } catch (const ELAHBufferError& e) {
      EXPECT_STREQ(e.what(), c.text);
      // Every case appends its faulty move last, so the end of the list is the entry the error
      // must name.
      const core::TCncBase& culprit = *p.list.back();
      EXPECT_EQ(e.Line(), culprit.mPL);
      EXPECT_EQ(e.Block(), culprit.mN);
    }
    EXPECT_TRUE(planner.finished());
    EXPECT_FALSE(planner.isRunning());
  }
}

// Where the machine stops, the moves on either side meet at 0; entries it
// runs through keep the junction.
TEST_F(LAHBufferTest, OnlyStopsOfTheMachineBreakTheJunction) {
  struct Case {
    const char* name;
    std::function<void(PlannerProgram&)> between;
    bool stops;
  };
  // The moves on both sides run along +x at the same feed, so no corner slows them and a junction
  // speed of 0 can come only from the entry between them.
  const Case cases[] = {
      {"whole arc", [](PlannerProgram& p) { p.G02(10, 0, 15, 0); }, true},
      {"counter-clockwise arc",
       [](PlannerProgram& p) {
         // Start and end are the same point, which makes this a whole circle around (11, 0).
         p.add(std::make_unique<core::TCncExG03>(0, 0, p.Position(), p.Position(),
                                                 core::TCVector(11, 0, 0)));
       },
       true},
      {"dwell", [](PlannerProgram& p) { p.G04(500); }, true},
      {"M00", [](PlannerProgram& p) { p.M(0); }, true},
      {"M03", [](PlannerProgram& p) { p.M(3); }, false},
      {"tool word", [](PlannerProgram& p) { p.add(std::make_unique<core::TCncT>(0, 0, "T", 2)); },
       false},
      {"same feed", [](PlannerProgram& p) { p.F(600); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlannerProgram p;
    p.F(600);
    auto& before = p.G01(10, 0);
    c.between(p);
    auto& after = p.G01(20, 0);
    TLAHBuffer planner(50);
    test::Configure(planner, PlannerSettings{}, &p.list);
    test::RunToEnd(planner);
    EXPECT_DOUBLE_EQ(before.mvI, 0);
    EXPECT_DOUBLE_EQ(after.mvIII, 0);
    // Holds in both kinds of case: the speeds on either side must match whether the machine stops
    // or runs through.
    EXPECT_DOUBLE_EQ(after.mvI, before.mvIII);
    if (c.stops) {
      EXPECT_DOUBLE_EQ(before.mvIII, 0);
    } else {
      EXPECT_NEAR(before.mvIII, 600, 1e-9);
    }
  }
}

TEST_F(LAHBufferTest, ASequenceMoveIsPlannedAloneAndItsNeighboursStop) {
  // Depth 2 is shorter than the list and 50 longer, so the stops must hold both when the window
  // slides and when it takes in the whole program.
  for (int depth : {2, 50}) {
    SCOPED_TRACE(depth);
    PlannerProgram p;
    p.F(600);
    auto& before = p.G01(10, 0);
    auto& lift = p.Sequence(10, 0, 20);
    auto& after = p.G01(20, 0, 20);
    auto& last = p.G01(30, 0, 20);
    TLAHBuffer planner(50);
    test::Configure(planner, PlannerSettings{.depth = depth}, &p.list);
    test::RunToEnd(planner);
    EXPECT_DOUBLE_EQ(before.mvIII, 0);
    EXPECT_DOUBLE_EQ(lift.mvI, 0);
    EXPECT_DOUBLE_EQ(lift.mvIII, 0);
    EXPECT_DOUBLE_EQ(after.mvI, 0);
    // The stop does not spread: the next junction is straight and is passed at full feed.
    EXPECT_NEAR(after.mvIII, 600, 1e-9);
    EXPECT_DOUBLE_EQ(last.mvI, after.mvIII);
  }
}

TEST_F(LAHBufferTest, ANewJumpLimitAppliesToTheCornersAlreadyInTheWindow) {
  PlannerProgram p;
  p.F(600);
  std::vector<core::TCncExG01*> moves;
  for (int i = 1; i <= 30; ++i) {
    moves.push_back(&p.G01(10 * ((i + 1) / 2), 10 * (i / 2)));  // a staircase of right angles
  }
  TLAHBuffer planner(50);
  test::Configure(planner, PlannerSettings{.depth = 10}, &p.list);
  // The first step takes ten moves into the window and plans only the oldest, whose corner is held
  // to 0.5 mm/s, or 30 mm/min.
  planner.Process();
  EXPECT_NEAR(moves[0]->mvIII, 30, 1e-9);
  planner.SetdvMax(core::TCVector(10));
  test::RunToEnd(planner);
  // Move 0 was planned under the old limit and the last move ends at 0, so both are left out. At
  // the new limit a right angle may be taken at 10 mm/s, which is the full 600 mm/min, and that
  // includes the corners the window already held.
  for (size_t i = 1; i + 1 < moves.size(); ++i) {
    EXPECT_NEAR(moves[i]->mvIII, 600, 1e-9) << i;
  }
}

// The user interface polls and cancels while the worker plans.
TEST_F(LAHBufferTest, ProgressIsReadAndPlanningCancelledFromAnotherThread) {
  PlannerProgram p;
  p.F(600);
  for (int i = 1; i <= 20000; ++i) {
    p.G01(i * 0.1, (i % 3) * 0.1);
  }
  TLAHBuffer planner(50);
  test::Configure(planner, PlannerSettings{}, &p.list);
  std::thread worker([&] { test::RunToEnd(planner); });
  int32_t last = 0;
  // Also ends when the worker finishes first; without that test a fast run could leave the loop
  // waiting for progress.
  while (last < 5 && !planner.finished()) {
    const int32_t progress = planner.FGetProgress();
    EXPECT_GE(progress, last);
    EXPECT_LE(planner.Fill(), 100);
    last = progress;
  }
  // Setting finished from this thread makes the worker stop stepping. The join has to come before
  // the reset, so that the buffer is not cleared while the worker may still be in Process.
  planner.Setfinished(true);
  worker.join();
  EXPECT_FALSE(planner.isRunning());
  EXPECT_EQ(planner.Process(), 2) << "a cancelled planner does no more work";
  planner.ResetBuffer();
  EXPECT_EQ(planner.Progress(), 0);
  EXPECT_EQ(planner.CurrentCmdListIdx(), 0);
  EXPECT_FALSE(planner.finished());
}

class LAHBufferLoopTest : public LAHBufferTest {
protected:
  // Declared before the loop because members are constructed in order and the loop is built from
  // the clock.
  platform::ManualClock clock;
  platform::EventLoop loop{clock};
  core::TCncRefList empty;
};

TEST_F(LAHBufferLoopTest, TheFinishedEventArrivesOnceOnTheLoopsThread) {
  TLAHBuffer planner(50, &loop);
  std::vector<std::thread::id> raised;
  planner.OnFinished = [&](const void*) { raised.push_back(std::this_thread::get_id()); };
  test::Configure(planner, PlannerSettings{}, &empty);
  std::thread worker([&] { test::RunToEnd(planner); });
  // Once the worker has ended, the event can only be waiting in the loop, so the empty list below
  // shows that the worker did not call the handler itself.
  worker.join();
  EXPECT_TRUE(planner.finished());
  EXPECT_TRUE(raised.empty()) << "only when the loop runs";
  loop.ProcessDue();
  // The second pass shows that the event is not delivered again.
  loop.ProcessDue();
  EXPECT_EQ(raised, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(LAHBufferLoopTest, AFinishedEventOfAnEarlierLoadOrAGonePlannerIsDropped) {
  int raised = 0;
  {
    TLAHBuffer planner(50, &loop);
    planner.OnFinished = [&](const void*) { ++raised; };
    test::Configure(planner, PlannerSettings{}, &empty);
    planner.Process();
    planner.ResetBuffer();
    // The queued entry still runs, so the loop counts 1, but the reset has made it stale and the
    // handler is not called.
    EXPECT_EQ(loop.ProcessDue(), 1);
    EXPECT_EQ(raised, 0);

    // The planner finishes a second time and is destroyed with this event still queued. The entry
    // runs afterwards and must do nothing, since its planner no longer exists.
    planner.Process();
  }
  EXPECT_EQ(loop.ProcessDue(), 1);
  EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace nelvo::interp
