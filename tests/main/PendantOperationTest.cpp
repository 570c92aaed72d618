/*
 * Tests how wheel moves, keys, potentiometers and menu commands of the pendant turn into
 * controller, panel and window calls. Input goes straight into PendantOperation or through the
 * handlers it installs in the fake pendant, and the result is read from the rig's shared log and
 * from the fakes' state. Which call comes out depends on the machine state, the Fn key, open
 * dialogs and whether a pendant is there, so the tests set these before each input. The rig's
 * clock decides whether a wheel move comes too soon after the last.
 */
#include "main/PendantOperation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/pendant/PendantKeys.h"
#include "machine/protocol/StateBits.h"
#include "tests/main/ManualRig.h"

namespace nelvo::main {
namespace {

using namespace machine;
using protocol::mbCNC_AUTOMATIC;
using protocol::mbCNC_RUN;
using Log = std::vector<std::string>;

class PendantOperationTest : public testing::Test {
protected:
  fakes::ManualRig rig;

  // Clears the log and sets Fn anew on each call, so the result holds only what this one key
  // caused, whatever was pressed before.
  Log Key(int key, bool fn = false) {
    rig.log.clear();
    rig.pendant.fn = fn;
    rig.pendantOp.KeyDown(key);
    return rig.log;
  }
};

TEST_F(PendantOperationTest, WheelSetsFeedAndStepsOrJogsAtMostEveryPause) {
  rig.params.Cursor[0] = 1;
  rig.params.Cursor[2] = 4;
  rig.pendantOp.HwdPosEvt(-35);
  EXPECT_EQ(rig.panel.feed, 70);
  // The slider's change event sends the feed rate before the step goes out. Step(5) combines the
  // two cursor entries, 1 and 4.
  EXPECT_EQ(rig.log, (Log{"SetFeedRate(70)", "Step(5)"}));

  rig.ac->SetJogging(true);
  rig.clock.Advance(150);
  rig.log.clear();
  rig.pendantOp.HwdPosEvt(-11);
  rig.clock.Advance(500);
  rig.pendantOp.HwdPosEvt(11);
  rig.clock.Advance(100);
  // Arrives only 100 after the previous move and is dropped whole: even the feed stays, though a
  // wheel move of 40 would set 120.
  rig.pendantOp.HwdPosEvt(40);
  // Moves of -11 and 11 both mean feed 0, so the rate is sent once; the direction shows in 17
  // against 1.
  EXPECT_EQ(rig.log, (Log{"SetFeedRate(0)", "Jog(17)", "Jog(1)"}));
}

TEST_F(PendantOperationTest, WheelKeepsSteppingAcrossThe32BitTickWrap) {
  rig.params.Cursor[0] = 1;
  // Puts the first move 50 ticks before 2^32 and the second 150 after it. In 32 bits the tick
  // count falls from 4294967246 to 150, and only an unsigned difference still gives 200; comparing
  // the plain values would block the wheel.
  rig.clock.Advance((uint64_t{1} << 32) - 50);
  rig.pendantOp.HwdPosEvt(-35);
  rig.clock.Advance(200);
  rig.pendantOp.HwdPosEvt(-35);
  EXPECT_EQ(rig.log, (Log{"SetFeedRate(70)", "Step(1)", "Step(1)"}));
}

TEST_F(PendantOperationTest, WheelDoesNothingDisconnectedOrInAutomatic) {
  rig.ac->Report(0, mbCNC_AUTOMATIC);
  rig.pendantOp.HwdPosEvt(-35);
  // Leaves automatic mode again, so that the second move is stopped by the lost connection alone.
  rig.ac->Report(0, 0);
  rig.ac->connected = false;
  rig.pendantOp.HwdPosEvt(-35);
  EXPECT_TRUE(rig.log.empty());
  EXPECT_EQ(rig.panel.feed, 0);
}

TEST_F(PendantOperationTest, KeysWithoutFnInManualMode) {
  // State 1 makes the key with Fn send rM09, and state 2 makes it send rM08, so the key acts as a
  // toggle on what the panel shows.
  rig.panel.m08 = 1;
  EXPECT_EQ(Key(hwdKEY_JOG_RELAY), Log{"IncJogMode"});
  EXPECT_EQ(Key(hwdKEY_JOG_RELAY, true), Log{"rM09"});
  rig.panel.m08 = 2;
  EXPECT_EQ(Key(hwdKEY_JOG_RELAY, true), Log{"rM08"});
  EXPECT_EQ(Key(hwdKEY_TOOL), Log{"Click ToolPos"});
  EXPECT_EQ(Key(hwdKEY_TOOL, true), Log{});
  EXPECT_EQ(Key(hwdKEY_W0X_R0X), Log{"ShowPicker"});
  EXPECT_EQ(Key(hwdKEY_W0X_R0X, true), Log{"Click R0"});
  EXPECT_EQ(Key(hwdKEY_START), Log{});
  EXPECT_EQ(Key(hwdKEY_STOP_RELOAD), Log{"Click Stop"});
  EXPECT_EQ(Key(hwdKEY_STOP_RELOAD, true), Log{"Click Restart"});
  EXPECT_EQ(Key(hwdKEY_SPINDLE), Log{"Click Spindle"});
  EXPECT_EQ(Key(hwdKEY_ESC_FILE), Log{"Type Escape"});
  EXPECT_EQ(Key(hwdKEY_ESC_FILE, true), Log{"OpenProgramFile"});
  EXPECT_EQ(Key(hwdKEY_FN, true), Log{});
  // Enter has two effects, and the wheel is unlocked after the key is typed. The fake pendant is
  // present but not connected here.
  EXPECT_EQ(Key(hwdKEY_ENTER), (Log{"Type Enter", "UnlockWheel"}));
}

TEST_F(PendantOperationTest, KeysInAutomaticMode) {
  rig.ac->Report(0, mbCNC_AUTOMATIC | mbCNC_RUN);
  // While the run bit is set the start key pauses, with or without Fn; once it is cleared, the
  // same key starts.
  EXPECT_EQ(Key(hwdKEY_START), Log{"Click Pause"});
  EXPECT_EQ(Key(hwdKEY_START, true), Log{"Click Pause"});
  rig.ac->Report(0, mbCNC_AUTOMATIC);
  EXPECT_EQ(Key(hwdKEY_START), Log{"Click Start"});
  EXPECT_EQ(Key(hwdKEY_STOP_RELOAD, true), Log{});
  EXPECT_EQ(Key(hwdKEY_JOG_RELAY), Log{});
  EXPECT_EQ(Key(hwdKEY_TOOL), Log{});
}

TEST_F(PendantOperationTest, OpenDialogsTakeTheirKeysFirst) {
  rig.pendantScreen.picker = true;
  EXPECT_EQ(Key(hwdKEY_FN), Log{"PickerPrevious"});
  EXPECT_EQ(Key(hwdKEY_TOOL), Log{"PickerNext"});
  EXPECT_EQ(Key(hwdKEY_ESC_FILE), Log{"PickerCancel"});
  EXPECT_EQ(Key(hwdKEY_ENTER), Log{"PickerOk"});
  // A key the open dialog has no use for is swallowed. Without the picker this one would click
  // Spindle on the panel.
  EXPECT_EQ(Key(hwdKEY_SPINDLE), Log{});
  // Closed again so that each dialog is tested on its own.
  rig.pendantScreen.picker = false;

  rig.pendantScreen.toolSel = true;
  EXPECT_EQ(Key(hwdKEY_FN), Log{"Type Down"});
  EXPECT_EQ(Key(hwdKEY_TOOL), Log{"Type Up"});
  EXPECT_EQ(Key(hwdKEY_ESC_FILE), Log{"ToolSelCancel"});
  EXPECT_EQ(Key(hwdKEY_ENTER), Log{"ToolSelOk"});
  EXPECT_EQ(Key(hwdKEY_STOP_RELOAD), Log{});
  rig.pendantScreen.toolSel = false;

  rig.pendantScreen.fileDialog = true;
  EXPECT_EQ(Key(hwdKEY_TOOL), Log{"Type Up"});
  EXPECT_EQ(Key(hwdKEY_FN), Log{"Type Down"});
  EXPECT_EQ(Key(hwdKEY_START), Log{"Type Tab"});
  EXPECT_EQ(Key(hwdKEY_SPINDLE), Log{"Type BackTab"});
  // The file dialog gets Enter as a typed key, and the wheel is unlocked as without a dialog; the
  // tool selection above takes Enter without unlocking.
  EXPECT_EQ(Key(hwdKEY_ENTER), (Log{"Type Enter", "UnlockWheel"}));
  EXPECT_EQ(Key(hwdKEY_STOP_RELOAD), Log{});
}

TEST_F(PendantOperationTest, PotentiometersScaleToTheSlidersWhileConnected) {
  rig.pendantOp.FeedChanged(1023);
  rig.pendantOp.SpeedChanged(512);
  EXPECT_EQ(rig.panel.feed, rig.panel.feedMax);
  // 512 of 1023 on a slider up to 20000 is 10009.77, so the result is rounded to the nearest step
  // and not cut to 10009.
  EXPECT_EQ(rig.panel.speed, 10010);
  rig.ac->connected = false;
  rig.pendantOp.FeedChanged(0);
  // The reading of 0 is ignored without a machine connection and the slider keeps its position.
  EXPECT_EQ(rig.panel.feed, rig.panel.feedMax);
}

TEST_F(PendantOperationTest, EventsReachTheHandlersThroughThePort) {
  // Installs the handlers; before this call the fake pendant has none to invoke.
  rig.pendantOp.BindPendant();
  rig.pendant.handlers.Axis(2);
  EXPECT_EQ(rig.params.Axis(), 2);
  TCursorKeys keys{};
  rig.pendant.handlers.CursorKeys(keys);
  rig.pendant.handlers.KeyDown(hwdKEY_SPINDLE);
  rig.pendant.handlers.Pos(-40);
  // No cursor entry was set in this test, so the step goes out as 0.
  EXPECT_EQ(rig.log, (Log{"CursorEvent", "Click Spindle", "SetFeedRate(120)", "Step(0)"}));
}

TEST_F(PendantOperationTest, ConnectShowsStateAndDisconnectLocksTheWheel) {
  rig.params.M68_TOOL_LOCKED = true;
  rig.panel.m03 = 1;
  rig.pendantOp.mnuConnectToHandwheelClick();
  EXPECT_EQ(rig.memo.lines, Log{"Connection to NELVO Handwheel succeed"});
  EXPECT_EQ(rig.commands.Get("mnuConnectToHandwheel").Caption, "Disconnect from NELVO Handwheel");
  EXPECT_EQ(rig.pendantScreen.hint, "Disconnect from NELVO Handwheel");
  // The new connection is brought up to date in this order. The locked tool and the M03 state of 1
  // set above account for the two lit lamps, 6 and 7.
  EXPECT_EQ(rig.log, (Log{"Connect", "AutoMode(0)", "Led(3,0)", "HwdJogMode(3)", "Led(10,0)",
                          "Led(11,0)", "Led(12,0)", "Led(6,1)", "Led(7,1)"}));

  rig.log.clear();
  rig.ac->connected = false;
  rig.pendantOp.mnuConnectToHandwheelClick();
  // With the machine disconnected as well, no LockWheel call to the controller comes first.
  EXPECT_EQ(rig.log.front(), "DisConnect");
  EXPECT_EQ(rig.memo.lines.back(), "Disconnected from NELVO Handwheel");
  EXPECT_EQ(rig.commands.Get("mnuConnectToHandwheel").Caption, "Connect to NELVO Handwheel");

  rig.pendant.connectResult = 1;
  rig.pendantOp.mnuConnectToHandwheelClick();
  EXPECT_EQ(rig.memo.lines.back(), "No connection to NELVO Handwheel");
  // After a failed attempt the command must still offer to connect.
  EXPECT_EQ(rig.commands.Get("mnuConnectToHandwheel").Caption, "Connect to NELVO Handwheel");
}

TEST_F(PendantOperationTest, TheChuckLampLightsOnlyOnAConnectedPendant) {
  rig.pendantOp.ShowChuckLamp(true);
  EXPECT_TRUE(rig.log.empty());
  rig.pendant.connected = true;
  rig.pendantOp.ShowChuckLamp(true);
  rig.pendantOp.ShowChuckLamp(false);
  EXPECT_EQ(rig.log, (Log{"Led(6,1)", "Led(6,0)"}));
  rig.log.clear();
  rig.withPendant = false;
  // A missing pendant has to be checked before its connection is asked for, as the port is null
  // here.
  rig.pendantOp.ShowChuckLamp(true);
  EXPECT_TRUE(rig.log.empty());
}

TEST_F(PendantOperationTest, DisconnectWhileTheMachineIsConnectedLocksItsWheel) {
  rig.pendant.connected = true;
  rig.pendantOp.mnuConnectToHandwheelClick();
  // The controller locks its wheel before the pendant goes away. at() throws on a short log, which
  // fails the test instead of reading past the end.
  EXPECT_EQ(rig.log.at(0), "LockWheel");
  EXPECT_EQ(rig.log.at(1), "DisConnect");
}

TEST_F(PendantOperationTest, TestWindowLeavesAConnectedPendantConnected) {
  rig.pendant.connected = true;
  rig.pendantOp.mnuTestHandwheelClick();
  EXPECT_TRUE(rig.pendant.connected);
  // The connection is given up before the test window gets the port name, and restored afterwards;
  // a pendant that was not connected stays that way.
  EXPECT_EQ(rig.log, (Log{"DisConnect", "TestWindow COM9", "Connect"}));
  rig.log.clear();
  rig.pendant.connected = false;
  rig.pendantOp.mnuTestHandwheelClick();
  EXPECT_EQ(rig.log, Log{"TestWindow COM9"});
}

TEST_F(PendantOperationTest, CommandsWithoutAPendantDoNothing) {
  rig.withPendant = false;
  rig.pendantOp.mnuConnectToHandwheelClick();
  rig.pendantOp.mnuTestHandwheelClick();
  rig.pendantOp.EnableBuzzer1Click();
  rig.pendantOp.KeyDown(hwdKEY_ENTER);
  // Enter still reaches the window, just without the unlock call.
  EXPECT_EQ(rig.log, Log{"Type Enter"});
  EXPECT_TRUE(rig.memo.lines.empty());
  rig.withPendant = true;
  rig.pendantOp.EnableBuzzer1Click();
  // One toggle takes the buzzer from true to false. Had the click without a pendant toggled it
  // too, it would be back at true.
  EXPECT_FALSE(rig.pendant.buzzer);
}

}  // namespace
}  // namespace nelvo::main
