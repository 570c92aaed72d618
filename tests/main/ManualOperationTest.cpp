/*
 * Drives ManualOperation through a rig of fakes whose clock moves only when a test advances it.
 * Keys, buttons and sliders go in through rig.manual and rig.panel; positions and captions come
 * out on the panel, while controller and pendant calls land in one shared log, so their order can
 * be compared. Many tests clear that log after their set-up, leaving just the calls in question.
 */
#include "main/ManualOperation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "machine/protocol/StateBits.h"
#include "tests/main/ManualRig.h"

namespace nelvo::main {
namespace {

using machine::protocol::mbCNC_AUTOMATIC;
using machine::protocol::pfCNC_M03_MASK;
using machine::protocol::pfCNC_M04_MASK;

class ManualOperationTest : public testing::Test {
protected:
  fakes::ManualRig rig;

  // Holds key from the clock's now to untilMs with auto-repeats every 50 ms
  // and TMRCursor ticking every 500 ms; the slider after each event that
  // moved it, by the time it moved.
  static std::map<uint64_t, int32_t> Hold(fakes::ManualRig& rig, uint16_t key, uint64_t untilMs) {
    std::map<uint64_t, int32_t> steps;
    rig.keysDown.insert(key);
    for (;;) {
      const uint64_t now = rig.clock.TickCount();
      const int32_t before = rig.panel.feed;
      rig.manual.FormKeyDown(key);
      // Repeats that come too soon move nothing and leave no entry: key events at 0, 50, 100 and
      // 150 give one step at 0, and the next follows at 200.
      if (rig.panel.feed != before) {
        steps[now] = rig.panel.feed;
      }
      // Tested after the key event, so the one at untilMs still counts: from 0 to 1600 that makes
      // 33 events.
      if (now >= untilMs) {
        return steps;
      }
      rig.clock.Advance(50);
      if (rig.clock.TickCount() % 500 == 0) {
        rig.manual.TMRCursorTimer();
      }
    }
  }
};

TEST_F(ManualOperationTest, HeldFeedKeysStepFasterTheLongerTheyAreHeld) {
  const std::map<uint64_t, int32_t> up = Hold(rig, FEED_UP_BTN, 1600);
  // A step falls every 200 ms and grows with the time held: 1 at 0 and 200, 5 at 400 and 600, 10
  // at 800 and 1000, 50 at 1200 and 1400, 100 at 1600.
  const std::map<uint64_t, int32_t> wantUp{{0, 1},     {200, 2},    {400, 7},
                                           {600, 12},  {800, 22},   {1000, 32},
                                           {1200, 82}, {1400, 132}, {1600, 232}};
  EXPECT_EQ(up, wantUp);

  rig.panel.feed = 1000;
  rig.keysDown.clear();
  // The second hold starts at 1600 + 4900 = 6500. That is a multiple of 500, so the timer ticks
  // again fall 500, 1000 and 1500 ms after its start.
  rig.clock.Advance(4900);
  const uint64_t start = rig.clock.TickCount();
  std::map<uint64_t, int32_t> down;
  for (const auto& [at, feed] : Hold(rig, FEED_DOWN_BTN, start + 1600)) {
    down[at - start] = feed;
  }
  // Downwards the step is already 10 at 600, where upwards it is still 5; at the other times the
  // sizes match.
  const std::map<uint64_t, int32_t> wantDown{{0, 999},    {200, 998},  {400, 993},
                                             {600, 983},  {800, 973},  {1000, 963},
                                             {1200, 913}, {1400, 863}, {1600, 763}};
  EXPECT_EQ(down, wantDown);
}

TEST_F(ManualOperationTest, ReleaseWithinOneTimerPeriodKeepsTheHoldTime) {
  // F4 held from 0, released at 1010; TMRCursor ticks at 1500.
  struct Case {
    uint64_t pressAt;
    int32_t step;
  };
  // A press at 1250 comes before any tick has seen the key up, so the hold begun at 0 goes on and
  // steps by 50. Before the press at 1600 the tick at 1500 has ended that hold, so the step is 1
  // again.
  for (const Case& c : {Case{1250, 50}, Case{1600, 1}}) {
    fakes::ManualRig r;
    Hold(r, FEED_UP_BTN, 1000);
    // Hold returns with the clock at 1000, so this puts the release at 1010.
    r.clock.Advance(10);
    r.keysDown.clear();
    if (c.pressAt > 1500) {
      r.clock.Advance(1500 - r.clock.TickCount());
      r.manual.TMRCursorTimer();
    }
    r.clock.Advance(c.pressAt - r.clock.TickCount());
    const int32_t before = r.panel.feed;
    r.keysDown.insert(FEED_UP_BTN);
    r.manual.FormKeyDown(FEED_UP_BTN);
    EXPECT_EQ(r.panel.feed - before, c.step) << c.pressAt;
  }
}

TEST_F(ManualOperationTest, SlidersSendOverridesOnlyWhileConnected) {
  rig.panel.SetFeedSliderPosition(300);
  rig.panel.SetSpeedSliderPosition(900);
  EXPECT_EQ(rig.log, (std::vector<std::string>{"SetFeedRate(300)", "SetSpeedRate(0,900)"}));
  EXPECT_EQ(rig.panel.feedBar, 300);
  EXPECT_EQ(rig.panel.speedBar, 900);

  rig.ac->connected = false;
  rig.log.clear();
  rig.panel.SetFeedSliderPosition(400);
  rig.panel.SetSpeedSliderPosition(1000);
  EXPECT_TRUE(rig.log.empty());
  // Without a connection the bars fall to 0 although the sliders were just moved to 400 and 1000.
  EXPECT_EQ(rig.panel.feedBar, 0);
  EXPECT_EQ(rig.panel.speedBar, 0);
}

TEST_F(ManualOperationTest, EmergencyStopZeroesEverythingAndShowsHalt) {
  rig.panel.SetFeedSliderPosition(500);
  rig.panel.SetSpeedSliderPosition(700);
  rig.log.clear();
  rig.manual.FormKeyDown(NOTAUS_BTN);
  // The sequence is compared exactly: manual mode and the jog mode come before the zero rates.
  EXPECT_EQ(rig.log, (std::vector<std::string>{"SetManualMode", "SetJogMode(3)", "HwdJogMode(3)",
                                               "SetFeedRate(0)", "SetSpeedRate(0,0)",
                                               "SetFeedRate(0)", "SetSpeedRate(0,0)"}));
  EXPECT_EQ(rig.panel.feed, 0);
  EXPECT_EQ(rig.panel.speed, 0);
  EXPECT_EQ(rig.panel.feedBar, 0);
  EXPECT_EQ(rig.panel.speedBar, 0);
  EXPECT_EQ(rig.screen.lines, std::vector<std::string>{"Program HALT"});
}

TEST_F(ManualOperationTest, KeyMapActsByModeAndLeavesOtherKeysAlone) {
  int pauses = 0;
  rig.actions.btnPauseClick = [&pauses] { ++pauses; };
  // From 100 below the maximum the up key ends at the maximum and not beyond it; the down key then
  // takes off 250.
  rig.panel.speed = rig.panel.speedMax - 100;
  rig.manual.FormKeyDown(SPEED_UP_BTN);
  EXPECT_EQ(rig.panel.speed, rig.panel.speedMax);
  rig.manual.FormKeyDown(SPEED_DOWN_BTN);
  EXPECT_EQ(rig.panel.speed, rig.panel.speedMax - 250);
  rig.log.clear();
  // Outside automatic mode the space key does nothing, and neither do X and 0, so six keys leave
  // three log entries.
  for (uint16_t key :
       {BTN_SPACE, SPEED_OFF_BTN, HOME_BTN, DEBUG_WINDOW_BTN, uint16_t{'X'}, uint16_t{0}}) {
    rig.manual.FormKeyDown(key);
  }
  EXPECT_EQ(pauses, 0);
  EXPECT_EQ(rig.log, (std::vector<std::string>{"rM05", "IncJogMode", "ToggleDebug"}));

  // Once the automatic bit is reported, space pauses the program and the home key no longer
  // changes the jog mode.
  rig.ac->Report(0, mbCNC_AUTOMATIC);
  rig.log.clear();
  rig.manual.FormKeyDown(BTN_SPACE);
  rig.manual.FormKeyDown(HOME_BTN);
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(rig.log.empty());
}

TEST_F(ManualOperationTest, SpindleButtonsStopARunningSpindleElseStartIt) {
  struct Case {
    uint32_t outputs;
    std::string m03, m04;
  };
  // The button of the direction that is running stops the spindle, and the other sends its own
  // start: with M03 on, the two clicks give rM05 and rM04.
  const Case cases[] = {
      {0, "rM03", "rM04"}, {pfCNC_M03_MASK, "rM05", "rM04"}, {pfCNC_M04_MASK, "rM03", "rM05"}};
  for (const Case& c : cases) {
    rig.ac->Report(c.outputs, 0);
    rig.log.clear();
    rig.manual.btnM03Click();
    rig.manual.btnM04Click();
    EXPECT_EQ(rig.log, (std::vector<std::string>{c.m03, c.m04})) << c.outputs;
  }
}

TEST_F(ManualOperationTest, ClampFollowsThePanelAndShowsOnThePendant) {
  // The panel's state picks the command, 1 giving rM11 and 2 giving rM10, and lamp 9 on the
  // pendant receives the same number.
  rig.panel.m10 = 1;
  rig.manual.btnM10Click();
  rig.panel.m10 = 2;
  rig.manual.btnM10Click();
  EXPECT_EQ(rig.log, (std::vector<std::string>{"rM11", "Led(9,1)", "rM10", "Led(9,2)"}));
}

TEST_F(ManualOperationTest, PendantLampsFollowTheJogMode) {
  rig.ac->SetJogging(true);
  EXPECT_EQ(rig.manual.UpdateJogHWD(0), 0);
  // Jogging is still set, but automatic mode takes precedence: lamps 1, 3 and 4 go out.
  rig.ac->Report(0, mbCNC_AUTOMATIC);
  EXPECT_EQ(rig.manual.UpdateJogHWD(0), 0);
  EXPECT_EQ(rig.log, (std::vector<std::string>{"HwdJogMode(0)", "Led(1,1)", "HwdJogMode(0)",
                                               "Led(1,0)", "Led(3,0)", "Led(4,0)"}));
  rig.log.clear();
  // A non-zero answer from the pendant gives -1 before any lamp is set. With no pendant the result
  // is also -1 but nothing is sent, so two calls leave one log entry.
  rig.pendant.jogResult = 1;
  EXPECT_EQ(rig.manual.UpdateJogHWD(0), -1);
  rig.withPendant = false;
  EXPECT_EQ(rig.manual.UpdateJogHWD(0), -1);
  EXPECT_EQ(rig.log, std::vector<std::string>{"HwdJogMode(0)"});
}

TEST_F(ManualOperationTest, DisableJogModeZeroesTheFeedAndSendsIt) {
  // Starts from a feed other than 0, so the 0 expected at the end cannot be the initial value.
  rig.panel.SetFeedSliderPosition(800);
  rig.log.clear();
  Invoke(rig.actions.DisableJogMode);
  EXPECT_EQ(rig.log,
            (std::vector<std::string>{"DisableJogMode", "SetFeedRate(0)", "SetFeedRate(0)"}));
  EXPECT_EQ(rig.panel.feed, 0);
}

TEST_F(ManualOperationTest, JogChangedShowsTheModeCaption) {
  rig.ac->SetJogMode(1);
  rig.manual.JogChanged();
  // The expected text comes from the controller's own jog table, so a reworded caption does not
  // break this test.
  EXPECT_EQ(rig.panel.jogCaption, rig.ac->ControllerInfo().JogInfo().Caption(1));
}

TEST(WheelZoomTest, NegativeZoomsInPositiveOutZeroKeeps) {
  // A delta of 120 either way changes the zoom by 0.1, against the sign of the delta. 0.1 has no
  // exact binary form, hence the comparison with a tolerance.
  EXPECT_FLOAT_EQ(ManualOperation::WheelZoom(2.0f, -120), 2.1f);
  EXPECT_FLOAT_EQ(ManualOperation::WheelZoom(2.0f, 120), 1.9f);
  EXPECT_FLOAT_EQ(ManualOperation::WheelZoom(2.0f, 0), 2.0f);
}

}  // namespace
}  // namespace nelvo::main
