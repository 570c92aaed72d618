/*
 * Covers the state that switches debug sources on and off. Calls return the switches to raise as a
 * list, so the tests pin its order as well as its values: Activation puts Driver first, ToggleAll
 * puts Main first.
 */
#include "panels/DebugSources.h"

#include <gtest/gtest.h>

namespace nelvo::panels {
namespace {

using S = TDebugSource;

TEST(DebugSourcesTest, ActivationAndClicksRaiseInTheirOrder) {
  TDebugSources sources;
  EXPECT_EQ(sources.Toggle(S::OutputGen), TDebugSwitch(S::OutputGen, false));
  EXPECT_EQ(sources.Activation(),
            (std::vector<TDebugSwitch>{{S::Driver, true}, {S::OutputGen, false}, {S::Main, true}}));
  // With one source off, ToggleAll turns the whole set on; the second call finds them all on and
  // turns them off.
  EXPECT_EQ(sources.ToggleAll(),
            (std::vector<TDebugSwitch>{{S::Main, true}, {S::OutputGen, true}, {S::Driver, true}}));
  EXPECT_TRUE(sources.AllChecked());
  EXPECT_TRUE(sources.Checked(S::OutputGen));
  EXPECT_EQ(sources.ToggleAll(),
            (std::vector<TDebugSwitch>{{S::Main, false}, {S::OutputGen, false}, {S::Driver, false}}));
  EXPECT_FALSE(sources.Checked(S::Main));
}

TEST(DebugSourcesTest, EnableDebugCaptionsAndLines) {
  TDebugSources sources;
  EXPECT_FALSE(sources.DebugEnabled());
  sources.ToggleDebugEnabled();
  // Once enabled, the caption offers the opposite action while the line reports the present state.
  EXPECT_EQ(sources.EnableItemCaption(), "Disable mDebugEnabled");
  EXPECT_EQ(sources.EnableLine(), "mDebugEnabled running..");
  sources.ToggleDebugEnabled();
  EXPECT_EQ(sources.EnableItemCaption(), "DebugEnabled");
  EXPECT_EQ(sources.EnableLine(), "mDebugEnabled stopped...");
}

}  // namespace
}  // namespace nelvo::panels
