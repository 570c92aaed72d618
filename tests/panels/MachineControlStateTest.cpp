/*
 * Exercises the state behind the machine control panel without any window. Setters for machine
 * functions, operating modes, axis texts and colours change a table of looks, one per control, and
 * the tests read that table back through L. Each test gets a fresh state, and the fixture collects
 * the controls reported through OnChanged, so a test can tell a repaint from a call that changed
 * nothing. The later tests cover the rate limit on the reference button, which depends on the
 * clock, and the reading and writing of colours in an ini file.
 */
#include "panels/MachineControlState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/ErrorReport.h"

namespace nelvo::panels {
namespace {

using C = TMcdControl;

class MachineControlStateTest : public testing::Test {
protected:
  void SetUp() override {
    // The callback is attached only after the state has been constructed, so the looks painted
    // during construction never show up in changes.
    state.OnChanged = [this](TMcdControl c) { changes.push_back(c); };
  }
  const TMcdControlLook& L(C c) const { return state.Look(c); }

  TMachineControlState state;
  std::vector<TMcdControl> changes;
};

TEST_F(MachineControlStateTest, CreationPaintsTheFunctionButtonsOnce) {
  for (C c : {C::btnM03, C::btnM04}) {
    EXPECT_EQ(L(c).picture, 13);
    EXPECT_FALSE(L(c).enabled);
  }
  EXPECT_EQ(L(C::btnM08).picture, 9);
  EXPECT_FALSE(L(C::btnM08).enabled);
  EXPECT_FALSE(L(C::sbtnM10).enabled);
  EXPECT_EQ(L(C::sbtnM10).group, 1);
  // No state has been set yet, and 255 differs from the 1 and 2 used for on and off below.
  EXPECT_EQ(state.M68State(), 255);
  EXPECT_EQ(L(C::btnFastFeedback).picture, 0);
}

TEST_F(MachineControlStateTest, FunctionSettersChangeOnlyOnANewState) {
  state.SetStateM03(1);
  EXPECT_EQ(L(C::btnM03).picture, 12);
  EXPECT_TRUE(L(C::btnM03).enabled);
  EXPECT_EQ(L(C::btnM03).hint, "press button to switch Spindle off");
  EXPECT_EQ(changes.size(), 1u);
  // Repeating the current state must report nothing, so the count stays at 1.
  state.SetStateM03(1);
  EXPECT_EQ(changes.size(), 1u);
  // An unknown state is stored and shows nothing, so the next 1 repaints.
  state.SetStateM03(3);
  EXPECT_EQ(state.M03State(), 3);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(L(C::btnM03).picture, 12);
  state.SetStateM03(2);
  state.SetStateM03(3);
  state.SetStateM03(2);
  EXPECT_EQ(state.M03State(), 2);

  state.SetStateM08(1);
  EXPECT_EQ(L(C::btnM08).picture, 8);
  EXPECT_EQ(L(C::btnM08).hint, "press button to switch off cooling");
  state.SetStateM68(2);
  EXPECT_EQ(L(C::btnM68).picture, 5);
  EXPECT_EQ(L(C::btnM68).hint, "press button to unlock tool");
  // Group and down move together here: state 1 gives group 1 with the button down, state 2 gives
  // group 0 with it up.
  state.SetStateM10(1);
  EXPECT_EQ(L(C::sbtnM10).group, 1);
  EXPECT_TRUE(L(C::sbtnM10).down);
  EXPECT_EQ(L(C::sbtnM10).hint, "press button to switch off vacuum cleaner");
  state.SetStateM10(2);
  EXPECT_EQ(L(C::sbtnM10).group, 0);
  EXPECT_FALSE(L(C::sbtnM10).down);
}

TEST_F(MachineControlStateTest, DisconnectedGreysTheReadOutsAndZeroesTheSliders) {
  // The slider is moved off zero first; otherwise the position check at the end would pass even
  // without a reset.
  state.SetSliderPosition(C::sbFeed, 300);
  changes.clear();
  state.SetDisconnected();
  EXPECT_EQ(L(C::lblMode).text, "off");
  EXPECT_EQ(L(C::stMode).text, "---");
  for (C c : {C::lblFeed, C::lblSpeed}) {
    EXPECT_EQ(L(c).text, "00000");
    EXPECT_EQ(L(c).textColor, 0x7F7F7Fu);
  }
  for (C c : {C::mXvalue, C::mYvalue, C::mZvalue, C::mAValue}) {
    EXPECT_EQ(L(c).text, "0000.0000");
    EXPECT_EQ(L(c).textColor, 0x7F7F7Fu);
  }
  EXPECT_EQ(L(C::btnConnect).picture, 0);
  for (C c : {C::BtnProgramStart, C::btnPause, C::BtnProgramStop, C::btnRestart, C::lblTool}) {
    EXPECT_FALSE(L(c).enabled);
  }
  // The reference button is the exception: it stays enabled while the program buttons above are
  // switched off.
  EXPECT_TRUE(L(C::btnR0).enabled);
  EXPECT_EQ(L(C::sbFeed).position, 0);
}

TEST_F(MachineControlStateTest, ModesSetTheirTablesAndTheWorkOffsetBinding) {
  state.SetXValueColor(0x123456);
  // Disconnecting first turns the axis text grey, so the check after SetManualMode proves that the
  // mode brings the stored colour back.
  state.SetDisconnected();
  state.SetManualMode();
  EXPECT_EQ(L(C::lblMode).text, "man");
  EXPECT_EQ(L(C::mXvalue).textColor, 0x123456u);
  EXPECT_EQ(L(C::lblFeed).textColor, view::clLime);
  EXPECT_TRUE(L(C::btnJogMode).enabled);
  EXPECT_TRUE(L(C::BtnSetWx).enabled);
  EXPECT_FALSE(L(C::BtnProgramStart).enabled);
  EXPECT_TRUE(state.WorkOffsetsBound());

  state.SetAutomaticMode();
  EXPECT_EQ(L(C::lblMode).text, "auto");
  for (C c : {C::BtnSetWx, C::BtnSetWy, C::BtnSetWz, C::btnSetWw, C::BtnToolPos, C::btnR0,
              C::btnJogMode}) {
    EXPECT_FALSE(L(c).enabled);
  }
  EXPECT_TRUE(L(C::BtnProgramStart).enabled);
  EXPECT_FALSE(state.WorkOffsetsBound());
  // Disconnecting keeps the automatic mode's unbinding.
  state.SetDisconnected();
  EXPECT_FALSE(state.WorkOffsetsBound());
  // The mode itself does return to manual, so OpMode and the work offset binding can disagree
  // after a disconnect.
  EXPECT_EQ(state.OpMode(), TOperationMode::OpMANUAL);
}

TEST_F(MachineControlStateTest, JogModePictureFollowsTheButtonNotTheFlag) {
  state.SetManualMode();
  // The flag is false, yet picture 2 appears because manual mode has enabled the button. In
  // automatic mode the button is disabled, and state 1 gives picture 4 although the flag is true.
  // The number passed in is stored either way.
  state.SetStateJogMode(false, 2);
  EXPECT_EQ(L(C::btnJogMode).picture, 2);
  state.SetAutomaticMode();
  state.SetStateJogMode(true, 1);
  EXPECT_EQ(L(C::btnJogMode).picture, 4);
  EXPECT_EQ(state.JogMode(), 1);
  // A fast feedback state without a picture of its own gives -1.
  state.SetFastFeedbackState(4);
  EXPECT_EQ(L(C::btnFastFeedback).picture, -1);
}

TEST_F(MachineControlStateTest, WorkpieceSelectionAndAxisTexts) {
  state.SetActiveWorkpiece(1);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(L(TMachineControlState::WorkOffsetButton(i)).down, i == 1);
    EXPECT_EQ(L(TMachineControlState::WorkOffsetButton(i)).group, i == 1 ? 1 : 2);
  }
  // Valid indexes are 0 to 8, so 9 selects no workpiece: every button is released and goes back to
  // group 2.
  state.SetActiveWorkpiece(9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(L(TMachineControlState::WorkOffsetButton(i)).down);
    EXPECT_EQ(L(TMachineControlState::WorkOffsetButton(i)).group, 2);
  }
  changes.clear();
  // Axis indexes run from 0 to 3, with 3 being A. Indexes outside that range are ignored without a
  // notification.
  state.SetAxisValue(4, "x");
  state.SetAxisValue(-1, "x");
  EXPECT_TRUE(changes.empty());
  state.SetAxisValue(3, "+0001.5000");
  EXPECT_EQ(L(C::mAValue).text, "+0001.5000");
}

TEST_F(MachineControlStateTest, ReferenceGroupChangesAtMostOncePerSecond) {
  platform::ManualClock clock(10000);
  // The clock is replaced for the whole process and lives on this stack frame, so the pointer has
  // to be cleared again before the test returns.
  platform::SetCurrentClock(&clock);
  state.SetStateR0(1);
  std::vector<std::pair<uint64_t, int>> applied;
  for (uint64_t t = 10000; t <= 13000; t += 240) {
    // Moves the clock to exactly t; the first pass advances it by 0.
    clock.Advance(t - clock.TickCount());
    const uint64_t before = state.BtnR0Time();
    state.SetStateR0(2);
    // A changed time stamp is the sign that the group was really applied. With steps of 240 ms,
    // the call at 10960 comes 960 ms after the first and is held back, while the one at 11200
    // comes after 1200 ms and passes. The same gap leads to 12400, and the loop ends at 12880
    // before another can follow.
    if (state.BtnR0Time() != before) {
      applied.emplace_back(t, L(C::btnR0).group);
    }
    EXPECT_TRUE(L(C::btnR0).down);
  }
  platform::SetCurrentClock(nullptr);
  // 0 goes to 3 at once and stays 3: only a group of 1 would become 2.
  const std::vector<std::pair<uint64_t, int>> expected{{10000, 3}, {11200, 3}, {12400, 3}};
  EXPECT_EQ(applied, expected);
  state.SetStateR0(0);
  EXPECT_FALSE(L(C::btnR0).enabled);
  EXPECT_EQ(L(C::btnR0).hint, "press button to perform referencing");
}

TEST_F(MachineControlStateTest, IniWritesTheTwelveKeysInOrder) {
  platform::IniFile ini;
  // Reading an empty file succeeds and leaves the defaults, which is why the eleven colours not
  // set here are written as clLime or clBlack.
  EXPECT_EQ(state.ReadIni(ini), 0);
  state.SetXValueColor(0x00123456);
  platform::IniFile out;
  EXPECT_EQ(state.WriteIni(out), 0);
  // A colour with a known name is written by that name, any other as a dollar sign and eight hex
  // digits, a form that ReadIni takes back below.
  EXPECT_EQ(out.GetText(),
            "[MachineControlDisplay]\nxValueColor=$00123456\nyValueColor=clLime\n"
            "zValueColor=clLime\naValueColor=clLime\nxValueBkColor=clBlack\n"
            "yValueBkColor=clBlack\nzValueBkColor=clBlack\naValueBkColor=clBlack\n"
            "lblSpeedColor=clLime\nlblSpeedBkColor=clBlack\nlblFeedColor=clLime\n"
            "lblFeedBkColor=clBlack\n\n");
  TMachineControlState again;
  again.ReadIni(out);
  EXPECT_EQ(again.XValueColor(), 0x00123456u);
}

TEST_F(MachineControlStateTest, BadColourTakesItsDefaultAndTheReadGoesOn) {
  std::vector<std::string> shown;
  auto before = platform::SetErrorReportHandler([&](const std::string& t) { shown.push_back(t); });
  platform::IniFile ini;
  ini.SetText("[MachineControlDisplay]\nxValueColor=clRed\nyValueBkColor=foo\nzValueBkColor=clRed\n");
  // The colour is set to blue beforehand, so black afterwards shows that a bad entry takes the
  // default instead of keeping the earlier value.
  state.SetYValueBkColor(view::clBlue);
  EXPECT_EQ(state.ReadIni(ini), 0);
  // The handler holds a reference to the local list, so the previous one is put back before
  // ASSERT_EQ, which can leave the test early.
  platform::SetErrorReportHandler(std::move(before));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0],
            "Invalid value in settings [MachineControlDisplay] yValueBkColor=foo, default clBlack "
            "used");
  EXPECT_EQ(state.YValueBkColor(), view::clBlack);
  EXPECT_EQ(state.ZValueBkColor(), view::clRed);
  EXPECT_EQ(L(C::mXvalue).textColor, view::clLime);
  // The stored colour is still read; the label takes it at the manual mode.
  EXPECT_EQ(state.XValueColor(), view::clRed);
}

}  // namespace
}  // namespace nelvo::panels
