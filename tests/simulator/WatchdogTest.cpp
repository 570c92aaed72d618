/*
 * Puts a simulated board through stretches without commands and checks what its application
 * time-out does to the running state. A request sets the time-out, silence lets it run out, and
 * the state bits then show whether the board paused or left automatic mode. The last test skips
 * the passes and calls the watchdog's own rule directly.
 */
#include "simulator/Watchdog.h"

#include <gtest/gtest.h>

#include "machine/protocol/Requests.h"
#include "machine/protocol/StateBits.h"
#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

using namespace machine::protocol;

// Silence in steps just over the check interval, so each pass checks once.
void Silence(TSimHarness& h, std::uint64_t ms) {
  // The division drops the remainder, so the silence falls a little short of ms: 5000 gives 49
  // passes, which is 4949 ms.
  h.Passes(static_cast<int>(ms / 101), 101);
}

TEST(WatchdogTest, ExpiryWithoutPauseLeavesAutomaticModeAndStopsTheMotion) {
  TSimHarness h;
  h.StartAutomatic();
  h.Cmd(AppTimeoutRequest(5000, false));
  h.Block(Hex("68 0B 00 10 27 00 00 00 00 58 02 00 00 0C 00 0C 00"));
  // 4949 ms stay below the limit of 5000; the three passes that follow bring the sum to 5252 ms.
  Silence(h, 5000);
  EXPECT_FALSE(h.state().Has(mbCNC_APPLICATION_TIMOUT));
  Silence(h, 400);
  const TBoardState& s = h.state();
  EXPECT_TRUE(s.Has(mbCNC_APPLICATION_TIMOUT | mbCNC_APP_TIMEOUT_FLAG));
  EXPECT_EQ(s.ProcessingState & 0x02, 0x02);
  EXPECT_EQ(s.ProcessingState2 & 0x40, 0x40);
  EXPECT_FALSE(s.Has(mbCNC_AUTOMATIC));
  EXPECT_TRUE(h.board().Queue.Empty());
  EXPECT_EQ(s.FeedFactor, 0);
  // A position short of 10000 shows that the motion broke off, and 50 more passes must not move
  // the axis.
  const std::int32_t stoppedAt = s.M0[0];
  EXPECT_LT(stoppedAt, 10000);
  h.Passes(50, 1);
  EXPECT_EQ(s.M0[0], stoppedAt);
}

TEST(WatchdogTest, BootTimeOutOnlyPausesAfterAbout27Seconds) {
  TSimHarness h;
  h.Cmd("DB 00");
  // 27232 is 60000 with bit 15 removed, as the first case of TimeOutRule shows.
  EXPECT_EQ(h.board().Watchdog.TimeoutMs(), 27232);
  Silence(h, 27000);
  EXPECT_TRUE(h.state().Has(mbCNC_RUN));
  Silence(h, 1000);
  EXPECT_TRUE(h.state().Has(mbCNC_APPLICATION_TIMOUT));
  EXPECT_FALSE(h.state().Has(mbCNC_RUN));
  EXPECT_TRUE(h.state().Has(mbCNC_AUTOMATIC));
}

TEST(WatchdogTest, AnyCommandRestartsTheCountAndTheFlagClearsAtTheNextCheck) {
  TSimHarness h;
  h.Cmd(AppTimeoutRequest(1000, true));
  Silence(h, 1500);
  ASSERT_TRUE(h.state().Has(mbCNC_APP_TIMEOUT_FLAG));
  h.Cmd("F8 00");
  Silence(h, 101);
  EXPECT_FALSE(h.state().Has(mbCNC_APP_TIMEOUT_FLAG));
  EXPECT_TRUE(h.state().Has(mbCNC_APPLICATION_TIMOUT));  // until a warm boot
  // Thirty rounds last 3030 ms, three times the time-out, but no single silence exceeds 101 ms.
  for (int i = 0; i < 30; ++i) {
    h.Cmd("F8 00");
    Silence(h, 101);
  }
  EXPECT_FALSE(h.state().Has(mbCNC_APP_TIMEOUT_FLAG));
  h.Cmd("DF 00");
  EXPECT_FALSE(h.state().Has(mbCNC_APPLICATION_TIMOUT));
}

TEST(WatchdogTest, TimeOutRule) {
  struct TCase {
    std::uint32_t value;
    bool pauseBefore;
    std::int32_t timeout;
    bool pause;
  };
  const TCase cases[] = {
      {60000, false, 27232, true}, {5000, true, 5000, false}, {0x8000 | 100, false, 100, true},
      {0, true, 30000, true},      {0, false, 30000, false},
  };
  for (const TCase& c : cases) {
    TSimHarness h;
    // The earlier call sets the pause choice, so the two cases with value 0 can show that 0 keeps
    // it while the time becomes 30000.
    h.board().Watchdog.SetTimeout(c.pauseBefore ? 0x8000 | 1 : 1);
    h.board().Watchdog.SetTimeout(c.value);
    EXPECT_EQ(h.board().Watchdog.TimeoutMs(), c.timeout) << c.value;
    EXPECT_EQ(h.board().Watchdog.PauseOnTimeout(), c.pause) << c.value;
  }
  EXPECT_EQ(JogKeyTimeoutChecks(0), 10);
  EXPECT_EQ(JogKeyTimeoutChecks(150), 1);
  EXPECT_EQ(JogKeyTimeoutChecks(1000), 10);
}

}  // namespace
}  // namespace nelvo::sim::test
