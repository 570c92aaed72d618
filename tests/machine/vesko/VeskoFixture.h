#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AppDataDir.h"
#include "machine/vesko/VeskoController.h"
#include "platform/EventLoop.h"
#include "tests/machine/settings/ReportRecorder.h"
#include "tests/machine/support/PtyPair.h"
#include "tests/machine/vesko/FakeBoard.h"

namespace nelvo::test {

// The driver with its processing step in reach.
class TestVesko : public machine::VeskoController {
public:
  using VeskoController::ExecQueue;
  using VeskoController::process;
  using VeskoController::VeskoController;
};

// A driver on a manual clock whose transport talks to a fake board; the
// port name opens a pty so the link really opens and closes.
class VeskoFixture : public testing::Test {
protected:
  using Bytes = FakeBoard::Bytes;
  using Error = std::pair<int, std::string>;

  VeskoFixture() {
    pty.LinkAs(core::AppDataDir(), "COM15");
    auto port = std::make_unique<FakeBoard>(clock);
    board = port.get();
    driver.SetIODriver(std::make_unique<machine::TIOEp4MiniDriver>(std::move(port)));
    driver.SetOnError([this](machine::TNelvoController&, int code, const std::string& text) {
      errors.emplace_back(code, text);
    });
    driver.SetOnConnected([this](machine::TNelvoController&) { ++connected; });
    driver.SetOnDisConnected([this](machine::TNelvoController&) { ++disconnected; });
    driver.ControllerInfo().SetMaxSpeed(10000);
    driver.ControllerInfo().SetMaxFeed(1000);
  }

  // Connects and forgets what the connect sent.
  void Connect() {
    ASSERT_EQ(driver.Connect(), 0);
    board->frames.clear();
    board->times.clear();
    board->packets.clear();
    errors.clear();
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(10);
      loop.ProcessDue();
    }
  }
  // Ticks until the queue and the packets are gone (at most 60 s).
  void Drain() {
    for (int i = 0; i < 6000 && (driver.ExecQueueCount() > 0 || !driver.PktBuffer().Empty()); ++i) {
      Tick();
    }
    ASSERT_EQ(driver.ExecQueueCount(), 0u);
    ASSERT_TRUE(driver.PktBuffer().Empty());
  }
  static Bytes Frame(std::initializer_list<uint8_t> bytes) { return Bytes(bytes); }

  platform::ManualClock clock{1000};
  platform::EventLoop loop{clock};
  machine::TKeyStateTable keys;
  PtyPair pty;
  ReportRecorder reports;
  std::vector<Error> errors;
  int connected = 0;
  int disconnected = 0;
  TestVesko driver{loop, keys, clock};
  FakeBoard* board = nullptr;
};

}  // namespace nelvo::test
