/*
 * Runs the real loading thread and checks how it takes a program from the interpreter's passes to
 * the look-ahead planner. Load hands over the lines, starts the thread and waits for its end; the
 * injected sleep hook notes the pauses and can interfere there, so a test picks its moment by
 * thread state and not by time. The finished event goes through an event loop that the test turns
 * by hand, and failures are read from the interpreter's log. What the hook or the planner should
 * meet has to be arranged before Load.
 */
#include "interpreter/CamProcessingThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/CVector.h"
#include "core/CncMoves.h"
#include "interpreter/LAHBuffer.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "tests/interpreter/InterpreterFixture.h"
#include "tests/interpreter/PlannerProgram.h"

namespace nelvo::interp::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// One pause of the thread as its sleep hook saw it.
struct TPause {
  // 1 while the interpreter's passes run, 2 once they are done, 3 when the planner has its turn.
  int32_t threadState;
  // The interpreter's own pass, read in the same pause.
  int32_t passState;
  uint32_t ms;
};

// A load over the real thread. The sleep hook records every pause and may
// act there; it returns at once, so no test waits out real time.
class CamProcessingThreadTest : public InterpreterTest {
public:
  // The failure cases arrange the load through these.
  using InterpreterTest::cnc;
  using InterpreterTest::WriteSequence;

  void SetUp() override {
    InterpreterTest::SetUp();
    planner = std::make_unique<TLAHBuffer>(50, &loop);
    // Keeps the sender and the calling thread, so a test can show that the event came through the
    // loop and not straight from the loading thread.
    planner->OnFinished = [this](const void* sender) {
      finishedSenders.push_back(sender);
      finishedThreads.push_back(std::this_thread::get_id());
    };
    Configure(*planner, PlannerSettings{}, &cnc->CommandList());
  }

  void TearDown() override {
    // The thread was given raw pointers to the planner and the interpreter, and the planner one to
    // the interpreter's command list, so they are released in this order.
    thread.reset();
    planner.reset();
    InterpreterTest::TearDown();
  }

  // Starts the thread over the interpreter (unless null) and the planner
  // and waits for its body to end.
  void Load(const std::vector<std::string>& lines, TCncProcessor* processor = nullptr,
            bool withInterpreter = true) {
    // A test may load more than once. This clears what the earlier load left, its log entries
    // included, before the new lines go in.
    cnc->Reset();
    cnc->GCodeList() = lines;
    if (withInterpreter && processor == nullptr) {
      processor = cnc.get();
    }
    // The thread may reach its first pause before make_unique has returned, when the member is not
    // yet set, so the hook waits for the pointer through a future. It is a shared one because
    // std::function needs a copyable lambda and the hook reads it at each pause.
    std::promise<TCamProcessingThread*> self;
    std::shared_future<TCamProcessingThread*> selfReady = self.get_future().share();
    thread = std::make_unique<TCamProcessingThread>(
        processor, planner.get(), [this, selfReady](uint32_t ms) {
          TCamProcessingThread* t = selfReady.get();
          pauses.push_back({t->State(), cnc->LineProcessingInfo().State.load(), ms});
          if (onPause) {
            onPause(*t);
          }
        });
    self.set_value(thread.get());
    // Once the thread has ended it no longer writes pauses or the log, so the test reads them
    // without a lock.
    thread->WaitFor();
  }

  // The log entries numbered 900 that were counted as errors.
  std::vector<std::string> FailedLoadEntries() const {
    std::vector<std::string> texts;
    for (const core::TLogMessage& m : cnc->LogStack().Entries()) {
      if (m.mErrorNo == TCamProcessingThread::FailedLoadError) {
        texts.push_back(m.FullText());
      }
    }
    return texts;
  }

  platform::ManualClock clock;
  // Refers to clock, so it has to be declared after it.
  platform::EventLoop loop{clock};
  std::unique_ptr<TLAHBuffer> planner;
  std::unique_ptr<TCamProcessingThread> thread;
  std::vector<TPause> pauses;
  // Called on the loading thread, not on the test's own, and to be set before Load.
  std::function<void(TCamProcessingThread&)> onPause;
  std::vector<const void*> finishedSenders;
  std::vector<std::thread::id> finishedThreads;
};

// Ten units to and fro, so each move reverses the one before. A count of 3 gives F600, X10, X0,
// X10, one line more than the count.
std::vector<std::string> ManyMoves(int32_t count) {
  std::vector<std::string> lines{"F600"};
  for (int32_t i = 0; i < count; ++i) {
    lines.push_back(i % 2 == 0 ? "G01 X10" : "G01 X0");
  }
  return lines;
}

TEST_F(CamProcessingThreadTest, ALoadRunsThePassesAtFullSpeedThenPlansAndFinishesOnTheLoop) {
  Load({"F600", "G01 X10", "G01 Y10"});
  EXPECT_FALSE(thread->Running());
  EXPECT_FALSE(thread->Failed());
  EXPECT_EQ(thread->ErrorText(), "");
  EXPECT_EQ(thread->State(), 3);
  EXPECT_EQ(cnc->LineProcessingInfo().State, psDone);
  EXPECT_TRUE(planner->finished());
  // Lines and offsets ran without a pause: the first one comes only when
  // the final passes are due. Each final pass step then pauses once, and a
  // plan that finished within its first burst needs no pause at all.
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0].threadState, 1);
  EXPECT_EQ(pauses[0].passState, psFinal);
  EXPECT_EQ(pauses[1].threadState, 2);
  EXPECT_EQ(pauses[1].passState, psDone);
  EXPECT_EQ(pauses[0].ms, 100u);

  // The moves were planned: the corner of the two feed moves is slowed.
  std::vector<core::TCncExG01*> moves;
  for (core::TCncBase* entry : cnc->CommandList()) {
    if (auto* move = core::ExactCast<core::TCncExG01>(entry)) {
      moves.push_back(move);
    }
  }
  ASSERT_GE(moves.size(), 2u);
  // The last two feed moves are those to X10 and Y10, so the second last is the one that ends in
  // the corner.
  EXPECT_NEAR(moves[moves.size() - 2]->mvIII, 30, 1e-9);

  // The finished event waits for the loop, and arrives there once.
  EXPECT_TRUE(finishedSenders.empty());
  // The first turn of the loop delivers the event; the second would bring a duplicate to light.
  loop.ProcessDue();
  loop.ProcessDue();
  EXPECT_THAT(finishedSenders, ElementsAre(planner.get()));
  EXPECT_THAT(finishedThreads, ElementsAre(std::this_thread::get_id()));
}

// The first pause comes in thread state 1 with the final passes due, so ending there leaves the
// pass state at psFinal and the planner's index at 0. A requested end is not a failure and logs
// nothing.
TEST_F(CamProcessingThreadTest, TerminatingAtTheFirstPauseSkipsTheFinalPassesAndThePlan) {
  onPause = [](TCamProcessingThread& t) { t.Terminate(); };
  Load({"F600", "G01 X10", "G01 Y10"});
  EXPECT_FALSE(thread->Running());
  EXPECT_FALSE(thread->Failed());
  EXPECT_EQ(pauses.size(), 1u);
  EXPECT_EQ(cnc->LineProcessingInfo().State, psFinal);
  EXPECT_EQ(planner->CurrentCmdListIdx(), 0);
  EXPECT_FALSE(planner->finished());
  EXPECT_TRUE(FailedLoadEntries().empty());
}

TEST_F(CamProcessingThreadTest, WithoutAPlannerTheThreadEndsAfterThePasses) {
  cnc->Reset();
  cnc->GCodeList() = {"G01 X10"};
  // Built directly, since Load always hands over the planner.
  thread = std::make_unique<TCamProcessingThread>(cnc.get(), nullptr, [](uint32_t) {});
  thread->WaitFor();
  EXPECT_FALSE(thread->Running());
  EXPECT_EQ(thread->State(), 2);
  EXPECT_EQ(cnc->LineProcessingInfo().State, psDone);
}

TEST_F(CamProcessingThreadTest, WithoutAnInterpreterOnlyThePlannerRuns) {
  // The interpreter's list is not filled here, so the planner gets one of its own. It starts with
  // the F word and one move, and the size of 2 at the end shows that planning added no entry.
  PlannerProgram program;
  program.F(600);
  program.G01(10, 0);
  Configure(*planner, PlannerSettings{}, &program.list);
  Load({}, nullptr, false);
  EXPECT_FALSE(thread->Failed());
  EXPECT_EQ(thread->State(), 3);
  EXPECT_TRUE(planner->finished());
  EXPECT_EQ(program.list.size(), 2u);
}

// Every failure ends the load cleanly: Running drops, no finished event,
// and the reason is one counted log entry that ErrorText repeats.
struct TFailureCase {
  const char* name;
  // Runs before Load, so it can change the planner or the tool state but not the lines, which Load
  // sets afresh.
  std::function<void(CamProcessingThreadTest&)> arrange;
  std::vector<std::string> lines;
  const char* message;
};

// GoogleTest finds this through the parameter's namespace and prints the case's name instead of
// its raw bytes.
void PrintTo(const TFailureCase& c, std::ostream* os) {
  *os << c.name;
}

class CamProcessingThreadFailureTest : public CamProcessingThreadTest,
                                       public testing::WithParamInterface<TFailureCase> {
public:
  static void CutTheWindowOnceWhilePlanning(CamProcessingThreadTest& t) {
    t.onPause = [&t](TCamProcessingThread& thread) {
      // The hook is called at each pause, so the test on the length makes the cut happen once.
      // State 3 keeps it from acting before the planner's turn.
      if (thread.State() == 3 && t.planner->LABLen() != 10) {
        t.planner->SetLABLen(10);
      }
    };
  }
};

TEST_P(CamProcessingThreadFailureTest, EndsCleanlyWithOneCountedEntry) {
  const TFailureCase& c = GetParam();
  c.arrange(*this);
  Load(c.lines);
  // Gives an event queued in spite of the failure the chance to arrive; without it the empty list
  // of senders would prove nothing.
  loop.ProcessDue();
  EXPECT_FALSE(thread->Running());
  EXPECT_TRUE(thread->Failed());
  EXPECT_TRUE(finishedSenders.empty());
  // A planner that failed also reports finished, so only Failed tells the two endings apart.
  EXPECT_TRUE(planner->finished());
  EXPECT_FALSE(planner->isRunning());
  const std::vector<std::string> entries = FailedLoadEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(thread->ErrorText(), entries[0]);
  EXPECT_THAT(entries[0], StartsWith("Error 00900: "));
  EXPECT_THAT(entries[0], HasSubstr(c.message));
  EXPECT_GE(cnc->LogStack().ErrorCount(), 1);
}

// NoFeed and NoRapidFeed reach the same message by two ways, F0 in the program and a rapid feed of
// 0 in the planner. WindowCutWhilePlanning needs its 6000 moves because a plan that ends within
// its first burst never pauses, and the hook could not cut the window.
INSTANTIATE_TEST_SUITE_P(
    Cases, CamProcessingThreadFailureTest,
    testing::Values(TFailureCase{"NoCommandList",
                                 [](CamProcessingThreadTest& t) { t.planner->SetCmdList(nullptr); },
                                 {"F600", "G01 X10"},
                                 "Look-ahead planner has no command list"},
                    TFailureCase{"NoWindow",
                                 [](CamProcessingThreadTest& t) { t.planner->SetLABLen(0); },
                                 {"F600", "G01 X10"},
                                 "Look-ahead depth LAHdepth must be 1 or more"},
                    TFailureCase{
                        "WindowCutWhilePlanning",
                        &CamProcessingThreadFailureTest::CutTheWindowOnceWhilePlanning,
                        ManyMoves(6000),
                        "Look-ahead depth was lowered during planning, load the program again"},
                    TFailureCase{"NoDeceleration",
                                 [](CamProcessingThreadTest& t) { t.planner->SetaII(0); },
                                 {"F600", "G01 X10"},
                                 "Acceleration a1 must be above 0 and deceleration a2 below 0"},
                    TFailureCase{"NoFeed",
                                 [](CamProcessingThreadTest&) {},
                                 {"F0", "G01 X10"},
                                 "Feed of a move is 0 or less, the move cannot be planned"},
                    TFailureCase{"NoRapidFeed",
                                 [](CamProcessingThreadTest& t) { t.planner->SetG00Feed(0); },
                                 {"G00 X10"},
                                 "Feed of a move is 0 or less, the move cannot be planned"},
                    TFailureCase{"BrokenToolSequence",
                                 [](CamProcessingThreadTest& t) {
                                   // The change sequence holds a tool word itself, which the tool
                                   // change rejects. T2 with tool 1 in place sets the change off.
                                   CamProcessingThreadTest::WriteSequence(2, 3, "T1\n");
                                   t.cnc->mSetCurrentTool(1);
                                 },
                                 {"G01 X5", "T2"},
                                 "Unknown class in tool change defintion TCncT"}),
    [](const testing::TestParamInfo<TFailureCase>& info) { return std::string(info.param.name); });

TEST_F(CamProcessingThreadTest, AFailingMoveNamesItsLineAndBlock) {
  // One move the planner cannot plan, one arc the final passes cannot split.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    double rapidFeed;
  };
  // The first case fails on the G00 with a rapid feed of 0. The second sets that feed to 1000, so
  // what is left to fail is the full circle of radius 30000000, before planning begins.
  const Case cases[] = {
      {"planner", {"G01 X1", "N7 G00 X10"}, 0},
      {"final passes", {"G01 X0", "N7 G02 X0 Y0 I30000000 J0 F100"}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set in each round, as the planner is the same object and would keep the 0 of the first case.
    planner->SetG00Feed(c.rapidFeed);
    Load(c.lines);
    const std::vector<std::string> entries = FailedLoadEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_THAT(entries[0], StartsWith("Error 00900: Program line 00002: "));
    const core::TLogMessage last = *cnc->LogStack().Items(cnc->LogStack().Count() - 1);
    EXPECT_EQ(last.mN, 7);
  }
}

}  // namespace
}  // namespace nelvo::interp::test
