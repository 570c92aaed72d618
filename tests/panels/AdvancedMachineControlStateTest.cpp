/*
 * Drives the panel state with machine events and modes, then reads single controls back through
 * Look, which gives a control's enabled flag, hint, text, colour and slider position. The setters
 * build on one another, so the order of calls within a test matters. OnChanged tells which control
 * was altered.
 */
#include "panels/AdvancedMachineControlState.h"

#include <gtest/gtest.h>

#include <vector>

namespace nelvo::panels {
namespace {

using A = TAmcdControl;

TEST(AdvancedMachineControlStateTest, SwitchesChangeOnlyOnANewState) {
  TAdvancedMachineControlState state;
  std::vector<A> changes;
  state.OnChanged = [&](A c) { changes.push_back(c); };
  EXPECT_FALSE(state.Look(A::btnM08).enabled);
  state.SetM08(1);
  EXPECT_TRUE(state.Look(A::btnM08).enabled);
  EXPECT_EQ(state.Look(A::btnM08).hint, "press button to switch off cooling");
  EXPECT_EQ(changes.size(), 1u);
  // Neither the repeated 1 nor the 7 is reported as a change, yet M08State hands back the 7 as it
  // came.
  state.SetM08(1);
  state.SetM08(7);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(state.M08State(), 7);
  state.SetM10(2);
  EXPECT_EQ(state.Look(A::btnVacuum).hint, "press button to switch on vacuum cleaner");
  state.SetM03(1);
  EXPECT_EQ(state.Look(A::btnM03).hint, "press button to switch Spindle off");
}

TEST(AdvancedMachineControlStateTest, ModesFollowTheirTables) {
  TAdvancedMachineControlState state;
  state.SetManualMode();
  EXPECT_EQ(state.Look(A::lblMode).text, "man");
  EXPECT_EQ(state.Look(A::mXvalue).textColor, view::clLime);
  EXPECT_EQ(state.Look(A::lblFeed).textColor, view::clBlue);
  EXPECT_TRUE(state.Look(A::btnR0).enabled);
  EXPECT_FALSE(state.Look(A::btnProgramStart).enabled);
  // Automatic mode swaps the enabled buttons but leaves the caption alone, so "man" still stands
  // from the mode set before.
  state.SetAutomaticMode();
  EXPECT_EQ(state.Look(A::lblMode).text, "man");
  EXPECT_FALSE(state.Look(A::btnR0).enabled);
  EXPECT_TRUE(state.Look(A::btnProgramStart).enabled);
  state.SetSliderPosition(A::sbSpeed, 250);
  // Disconnecting recolours X, Y and Z but must leave this value as it was, so its whole look is
  // kept for comparison.
  const TControlLook fourth = state.Look(A::mAValue);
  state.SetDisconnected();
  for (A c : {A::mXvalue, A::mYvalue, A::mZvalue}) {
    EXPECT_EQ(state.Look(c).textColor, 0x009600u);
  }
  EXPECT_EQ(state.Look(A::lblSpeed).textColor, 0xC80000u);
  EXPECT_EQ(state.Look(A::lblFeed).text, "00000");
  EXPECT_EQ(state.Look(A::mZvalue).text, "0000.0000");
  EXPECT_EQ(state.Look(A::mAValue), fourth);
  EXPECT_EQ(state.Look(A::sbSpeed).position, 0);
  EXPECT_EQ(state.Look(A::lblMode).text, "off");
  EXPECT_FALSE(state.Look(A::btnRestart).enabled);
  EXPECT_FALSE(state.Look(A::lblTool).enabled);
}

}  // namespace
}  // namespace nelvo::panels
