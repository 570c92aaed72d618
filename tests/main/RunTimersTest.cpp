/*
 * Checks the stopwatch read-out and the simulation button of RunTimers against a fake controller
 * and a recording screen. A test advances the manual clock and then calls ProcessDue, which lets a
 * due timer reach the code under test. Holding a controller is a separate step, so the same
 * fixture also covers the state without one.
 */
#include "main/RunTimers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/EventLoop.h"
#include "tests/main/FakeController.h"

namespace nelvo::main {
namespace {

class Screen : public ModesPort {
public:
  void SetStatusPanel(int index, const std::string& text) override {
    // Nothing separates index and text, so the space after the 5 in the expected string belongs to
    // the text.
    panels.push_back(std::to_string(index) + text);
  }
  void SetSimulationImage(int index) override { images.push_back(index); }
  std::vector<std::string> panels;
  std::vector<int> images;
};

class RunTimersTest : public testing::Test {
protected:
  void holdController() {
    auto fake = std::make_unique<fakes::FakeController>(loop);
    // Taken before the move, since the holder owns the fake afterwards.
    ac = fake.get();
    ac->log = &log;
    holder.Replace(std::move(fake));
  }

  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  platform::Timer TMRCor{loop, 500, false};
  platform::Timer TMRFeedSpeed{loop, 1000, false};
  std::vector<std::string> log;
  ControllerHolder holder;
  fakes::FakeController* ac = nullptr;
  Screen screen;
  bool running = false;
  // Declared last because it refers to the members above, which must be built before it and
  // outlive it.
  RunTimers timers{{holder, screen, TMRCor, TMRFeedSpeed, [this] { return running; },
                    [] { return std::string("12.5"); }, {}}};
};

TEST_F(RunTimersTest, TheStopwatchShowsOnlyWhileItRunsWithAController) {
  running = true;
  TMRCor.SetEnabled(true);
  clock.Advance(500);
  loop.ProcessDue();
  EXPECT_TRUE(screen.panels.empty());  // no controller yet
  holdController();
  running = false;
  timers.TMRCorTimer();
  EXPECT_TRUE(screen.panels.empty());
  running = true;
  clock.Advance(500);
  loop.ProcessDue();
  EXPECT_EQ(screen.panels, std::vector<std::string>{"5 Execution time: 12.5s"});
}

TEST_F(RunTimersTest, SimulationSwitchesTheBoardsBitAndTheImage) {
  timers.btnSimulationClick();  // no controller: nothing
  EXPECT_TRUE(screen.images.empty());
  holdController();
  struct Case {
    uint32_t state;
    int image;
    const char* call;
  };
  for (const Case& c : {Case{0x0, kSimulationOnImage, "SetProcessingState(0x40,1)"},
                        Case{0x48, kSimulationOffImage, "SetProcessingState(0x40,0)"}}) {
    log.clear();
    screen.images.clear();
    // 0x48 contains bit 0x40, so the click must clear it; 0x0 lacks it, so the click must set it.
    ac->ControllerInfo().SetProcessingState(c.state);
    timers.btnSimulationClick();
    EXPECT_EQ(screen.images, std::vector<int>{c.image}) << c.state;
    EXPECT_EQ(log, std::vector<std::string>{c.call}) << c.state;
  }
}

}  // namespace
}  // namespace nelvo::main
