// The poll tick: state and key buffer reads, the cursor keypad as jog key
// records, key events and the potentiometers.

#include <gtest/gtest.h>

#include "machine/pendant/HandWheelDriver.h"
#include "platform/Timer.h"
#include "tests/machine/pendant/PendantFixture.h"

namespace nelvo::machine::test {
namespace {

using HandWheelPollTest = PendantTest;

// Builds the data of a key buffer reply: the claimed count, the packed events, then zeros up to
// the length that belongs to the wanted count. Since the length follows what was asked for,
// claimed can differ from it without giving the frame a wrong size.
Bytes KeyEvents(uint8_t claimed, const std::vector<TNHWKeyEvent>& events, size_t wanted) {
  Bytes data{claimed};
  for (const TNHWKeyEvent& e : events) {
    const auto packed = e.pack();
    data.insert(data.end(), packed.begin(), packed.end());
  }
  data.resize(static_cast<size_t>(KeyBufReplyLength(static_cast<int>(wanted))), 0);
  return data;
}

// State and key buffer take turns every fifth tick of 10 ms. The state is read at ticks 5 and 15;
// the key buffer's turn at tick 10 passes unused, as no events are known.
TEST_F(HandWheelPollTest, StateAndKeyBufferAreEachReadEveryHundredMilliseconds) {
  ConnectGood();
  Ticks(4);
  EXPECT_TRUE(peer.Requests().empty());
  Ticks(1);
  EXPECT_EQ(peer.Commands(), std::vector<uint8_t>{cmdSTATE});
  // No events waiting: the key buffer is not asked for.
  Ticks(10);
  EXPECT_EQ(peer.Commands(), (std::vector<uint8_t>{cmdSTATE, cmdSTATE}));

  // Events waiting: the key buffer read goes by the state read before it.
  peer.Answer(cmdSTATE, StateWith(0, 2000, 2000, 2));
  peer.Clear();
  // Tick 20 still goes by the count 0 read at tick 15. Tick 25 reads the state and learns of 2
  // events, which tick 30 then fetches.
  Ticks(10);
  EXPECT_EQ(peer.Commands(), std::vector<uint8_t>{cmdSTATE});
  peer.Clear();
  Ticks(5);
  EXPECT_EQ(peer.Commands(), std::vector<uint8_t>{cmdGET_KEYBUF});
  Ticks(5);
  EXPECT_EQ(peer.Commands(), (std::vector<uint8_t>{cmdGET_KEYBUF, cmdSTATE}));
  Ticks(5);
  EXPECT_EQ(peer.Commands(), (std::vector<uint8_t>{cmdGET_KEYBUF, cmdSTATE, cmdGET_KEYBUF}));
}

// One event can carry several keys as bits. Keys 3 and 15 together raise OnKeyDown once, with 3;
// the key-up of 9 raises nothing, and an event without a bit is passed over.
TEST_F(HandWheelPollTest, KeyDownEventsNameTheirLowestKey) {
  ConnectGood();
  std::vector<uint16_t> downs;
  driver.events().OnKeyDown = [&](THandWheelDriver&, uint16_t& key) { downs.push_back(key); };
  peer.Answer(cmdSTATE, StateWith(0, 2000, 2000, 3));
  EXPECT_EQ(driver.GetState(), 0);
  peer.Answer(cmdGET_KEYBUF, KeyEvents(3,
                                       {{KeyBit(3) | KeyBit(15), evNHW_KEYDOWN},
                                        {KeyBit(9), evNHW_KEYUP},
                                        {KeyBit(1), evNHW_KEYDOWN}},  // key 1 has no bit
                                       3));
  EXPECT_EQ(driver.GetKeyBuf(), 0);
  EXPECT_EQ(downs, std::vector<uint16_t>{3});
  EXPECT_TRUE(driver.KeyChanged());
  EXPECT_EQ(driver.HwdKey(3).KeyState, evNHW_KEYDOWN);
  EXPECT_TRUE(driver.HwdKey(3).Changed);
  // The next repeat is due one default interval, 300 ms, after the press.
  EXPECT_EQ(driver.HwdKey(3).NextKeyEvent, static_cast<int64_t>(clock.TickCount()) + 300);
  EXPECT_FALSE(driver.HwdKey(9).Changed);
  // Byte 5 of the request is the number of events asked for, here the 3 that the state announced.
  EXPECT_EQ(peer.Requests().back()[5], 3);
}

// The reply claims 5 events but has room for 2. The count asked for limits how many are decoded,
// so nothing behind the second event is taken for a key.
TEST_F(HandWheelPollTest, AReplyClaimingMoreEventsThanAskedForGivesOnlyThoseAsked) {
  ConnectGood();
  std::vector<uint16_t> downs;
  driver.events().OnKeyDown = [&](THandWheelDriver&, uint16_t& key) { downs.push_back(key); };
  peer.Answer(cmdSTATE, StateWith(0, 2000, 2000, 2));
  driver.GetState();
  peer.Answer(cmdGET_KEYBUF,
              KeyEvents(5, {{KeyBit(4), evNHW_KEYDOWN}, {KeyBit(6), evNHW_KEYDOWN}}, 2));
  EXPECT_EQ(driver.GetKeyBuf(), 0);
  EXPECT_EQ(downs, (std::vector<uint16_t>{4, 6}));
}

// The callback runs at the press, every 300 ms while the key is held, once for the release and
// once for the return to idle.
TEST_F(HandWheelPollTest, AHeldCursorKeyJogsWithRepeatsUntilReleased) {
  ConnectGood();
  peer.Answer(cmdSTATE, StateWith(KeyBit(7)));
  Ticks(5);
  ASSERT_EQ(cursorEvents.size(), 1u);
  const uint64_t pressed = cursorEvents[0].time;
  EXPECT_EQ(cursorEvents[0].x.TriggerState, ctPressed);
  EXPECT_EQ(cursorEvents[0].x.KeyMask, 1);
  EXPECT_TRUE(cursorEvents[0].x.Changed);
  EXPECT_EQ(cursorEvents[0].x.KeyDownTime, static_cast<int64_t>(pressed));

  Ticks(65);  // to 650 ms after the press
  // The press came at tick 5. By now the repeats at 300 and 600 ms have run, and the one at 900 ms
  // is still to come.
  ASSERT_EQ(cursorEvents.size(), 3u);
  EXPECT_EQ(cursorEvents[1].time, pressed + 300);
  EXPECT_EQ(cursorEvents[2].time, pressed + 600);
  EXPECT_EQ(cursorEvents[2].x.TriggerState, ctHeld);
  EXPECT_EQ(cursorEvents[2].x.KeyMask, 1);

  // The state is read every tenth tick, so the release is noticed at the next read and not at
  // once. Idle follows one tick later.
  peer.Answer(cmdSTATE, StateWith(0));
  Ticks(10);  // the next state read sees the key up
  ASSERT_EQ(cursorEvents.size(), 5u);
  EXPECT_EQ(cursorEvents[3].x.TriggerState, ctReleased);
  EXPECT_EQ(cursorEvents[3].x.KeyMask, 0);
  EXPECT_TRUE(cursorEvents[3].x.Changed);
  EXPECT_EQ(cursorEvents[4].x.TriggerState, ctIdle);
  EXPECT_FALSE(cursorEvents[4].x.Changed);
  EXPECT_EQ(cursorEvents[4].time, cursorEvents[3].time + 10);
  Ticks(50);
  EXPECT_EQ(cursorEvents.size(), 5u);
}

// Keys set through SetCursorKeys act as a press lasting a single tick: pressed, released and idle
// on three ticks in a row. The mask reads 0 afterwards; if it stayed set, the axis would count as
// held.
TEST_F(HandWheelPollTest, InjectedPressesCountOnce) {
  ConnectGood();
  driver.SetCursorKeys(0x08);  // y minus
  std::vector<TCursorKey> y;
  driver.events().OnCursorKeyChanged = [&](THandWheelDriver&, TCursorKeys& keys) {
    y.push_back(keys[1]);
  };
  Ticks(3);
  ASSERT_EQ(y.size(), 3u);
  EXPECT_EQ(y[0].KeyMask, 0x22);
  EXPECT_EQ(y[1].TriggerState, ctReleased);
  EXPECT_EQ(y[2].TriggerState, ctIdle);
  EXPECT_EQ(driver.CursorKeys(), 0);
}

// In the poll, a refused state reply ends the connection, whereas a direct SendCommand with the
// same damage leaves the port open. The key bit inside the reply must not reach the cursor
// callback.
TEST_F(HandWheelPollTest, ADamagedStateNeverBecomesAJogMove) {
  ConnectGood();
  peer.Answer(cmdSTATE, StateWith(KeyBit(7)), Form::BadCrc);
  Ticks(5);
  EXPECT_TRUE(cursorEvents.empty());
  EXPECT_FALSE(driver.Connected());
  EXPECT_FALSE(driver.Timer().Enabled());
  EXPECT_EQ(LastLine(), "no connection to NELVO Handwheel");
}

// When the pendant falls silent during a jog, no key-up will arrive, so the driver has to report
// the release itself.
TEST_F(HandWheelPollTest, ALostPendantReleasesTheHeldAxis) {
  ConnectGood();
  peer.Answer(cmdSTATE, StateWith(KeyBit(7) | KeyBit(3)));
  Ticks(5);
  ASSERT_EQ(cursorEvents.size(), 1u);
  peer.Answer(cmdSTATE, Form::Silent);
  // Keeps copies, because the driver's own records are already back at idle when they are checked
  // below.
  std::vector<TCursorKeys> last;
  driver.events().OnCursorKeyChanged = [&](THandWheelDriver&, TCursorKeys& keys) {
    last.push_back(keys);
  };
  Ticks(10);
  ASSERT_EQ(last.size(), 1u);
  // Keys 7 and 3 belong to the first two axes. Both are released in one callback, while the third,
  // which was not moving, keeps Changed false.
  for (size_t axis : {0u, 1u}) {
    EXPECT_EQ(last[0][axis].TriggerState, ctReleased) << axis;
    EXPECT_EQ(last[0][axis].KeyMask, 0) << axis;
    EXPECT_TRUE(last[0][axis].Changed) << axis;
  }
  EXPECT_FALSE(last[0][2].Changed);
  EXPECT_FALSE(driver.Connected());
  EXPECT_EQ(LastLine(), "no connection to NELVO Handwheel");
  for (const TCursorKey& key : driver.CursorKey()) {
    EXPECT_EQ(key.TriggerState, ctIdle);
  }
  // Nothing more follows, also not from a second disconnection.
  driver.DisConnect();
  Ticks(20);
  EXPECT_EQ(last.size(), 1u);
}

// A deliberate DisConnect gives the same single release as a lost pendant, here for key 14 on the
// fourth axis.
TEST_F(HandWheelPollTest, DisconnectingEndsAJogToo) {
  ConnectGood();
  peer.Answer(cmdSTATE, StateWith(KeyBit(14)));
  Ticks(5);
  std::vector<TCursorKey> a;
  driver.events().OnCursorKeyChanged = [&](THandWheelDriver&, TCursorKeys& keys) {
    a.push_back(keys[3]);
  };
  driver.DisConnect();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].TriggerState, ctReleased);
  EXPECT_EQ(a[0].KeyMask, 0);
}

// A reading is compared with the value last raised, not with the last one read. After 500, 501 is
// quiet and 502 raises, being 2 away; then 503 and 501 are both quiet, each 1 away from 502.
// Jitter stays silent while a slow drift still gets through.
TEST_F(HandWheelPollTest, PotentiometersRaiseOnceTheyMovedTheHysteresis) {
  ConnectGood();
  std::vector<uint16_t> feeds, speeds;
  driver.events().OnPot1Changed = [&](THandWheelDriver&, uint16_t v) { feeds.push_back(v); };
  driver.events().OnPot2Changed = [&](THandWheelDriver&, uint16_t v) { speeds.push_back(v); };
  struct Read {
    uint16_t value;
    std::vector<uint16_t> raised;  // all raised so far
  };
  // Against the 2000 preset first, then against the value last raised.
  const std::vector<Read> reads{
      {2001, {}},        {500, {500}},      {501, {500}},           {502, {500, 502}},
      {503, {500, 502}}, {501, {500, 502}}, {500, {500, 502, 500}},
  };
  for (const Read& r : reads) {
    peer.Answer(cmdSTATE, StateWith(0, r.value, r.value));
    ASSERT_EQ(driver.GetState(), 0);
    EXPECT_EQ(feeds, r.raised) << r.value;
    EXPECT_EQ(speeds, r.raised) << r.value;
  }
  feeds.clear();
  speeds.clear();
  // Widens the band of the first potentiometer alone. Both then move 9 away from 500: the first
  // stays quiet at 509, the second raises 491.
  driver.SetHysteresisPot1(10);
  peer.Answer(cmdSTATE, StateWith(0, 509, 491));
  driver.GetState();
  EXPECT_TRUE(feeds.empty());
  EXPECT_EQ(speeds, std::vector<uint16_t>{491});
  // Pot12Changed raises both and takes them as the values raised.
  driver.Pot12Changed();
  EXPECT_EQ(feeds, std::vector<uint16_t>{509});
  EXPECT_EQ(speeds, (std::vector<uint16_t>{491, 491}));
  // 510 is 10 away from 500 but only 1 from 509, the reference that Pot12Changed has just set.
  peer.Answer(cmdSTATE, StateWith(0, 510, 492));
  driver.GetState();
  EXPECT_EQ(feeds, std::vector<uint16_t>{509});
}

}  // namespace
}  // namespace nelvo::machine::test
