#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppDataDir.h"
#include "machine/pendant/HandWheelDriver.h"
#include "machine/pendant/PendantProtocol.h"
#include "platform/EventLoop.h"
#include "tests/machine/pendant/PendantPeer.h"
#include "tests/machine/support/MemoLines.h"
#include "tests/machine/support/PtyPair.h"

namespace nelvo::machine::test {

using Bytes = std::vector<uint8_t>;
using Form = nelvo::test::PendantPeer::Form;

// Short time-outs: a silent pendant costs a test a fraction of a second.
inline THandWheelTimeouts ShortTimeouts() {
  THandWheelTimeouts t;
  t.Send = 200;
  t.Receive = 150;
  t.AxisDescriptorSend = 200;
  t.AxisDescriptorReceive = 150;
  t.WheelDescriptorSend = 200;
  t.WheelDescriptorReceive = 150;
  return t;
}

// The pendant state with the keys given held.
inline Bytes StateWith(uint32_t keys, uint16_t feed = 2000, uint16_t speed = 2000,
                       uint8_t keyEvents = 0) {
  TNHWparams state;
  state.Keys = keys;
  state.Feed = feed;
  state.Speed = speed;
  state.KeyEventCount = keyEvents;
  const auto packed = state.pack();
  return {packed.begin(), packed.end()};
}

// A driver on "COM5", the slave of a pty whose master a scripted pendant
// holds; the driver's clock is manual and moves only in poll ticks.
class PendantTest : public testing::Test {
protected:
  explicit PendantTest(const std::string& appDataDir = core::AppDataDir())
      : driver(loop, clock, ShortTimeouts(), appDataDir) {
    pty.LinkAs(appDataDir, "COM5");
    driver.SetDebug(&memo);
    driver.events().OnCursorKeyChanged = [this](THandWheelDriver& sender, TCursorKeys& keys) {
      EXPECT_EQ(&sender, &driver);
      cursorEvents.push_back({clock.TickCount(), keys[0]});
    };
    driver.events().OnDataReceive = [this](THandWheelDriver&, std::span<const uint8_t> data) {
      received.emplace_back(data.begin(), data.end());
    };
  }

  // Connects to a pendant that answers everything, then forgets the
  // handshake's requests.
  void ConnectGood() {
    peer.Answer(cmdGET_HARDWARRE_VER, Bytes{'1', '.', '2'});
    ASSERT_EQ(driver.Connect(), 0);
    peer.Clear();
    received.clear();
  }

  // Lets ticks poll ticks pass.
  void Ticks(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      clock.Advance(stNHWTimerInterval);
      loop.ProcessDue();
    }
  }

  std::string LastLine() const {
    const auto lines = memo.Lines();
    return lines.empty() ? std::string() : lines.back();
  }

  struct CursorEvent {
    uint64_t time;
    TCursorKey x;
  };

  nelvo::test::PtyPair pty;
  nelvo::test::PendantPeer peer{pty};
  platform::ManualClock clock{100000};
  platform::EventLoop loop{clock};
  nelvo::test::MemoLines memo;
  std::vector<CursorEvent> cursorEvents;
  std::vector<Bytes> received;
  THandWheelDriver driver;
};

}  // namespace nelvo::machine::test
