#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/arm7/LPCController.h"
#include "machine/controller/KeyStateTable.h"
#include "platform/EventLoop.h"
#include "tests/machine/arm7/FakeTransport.h"
#include "tests/machine/arm7/InterleavingClock.h"
#include "tests/machine/protocol/Hex.h"
#include "tests/machine/settings/ReportRecorder.h"
#include "tests/machine/support/MemoLines.h"

namespace nelvo::test {

using machine::protocol::test::Hex;
using machine::protocol::test::ToHex;

// The driver with its process reachable, as the queue timer calls it.
class TestLPCController : public machine::TLPCController {
public:
  using TLPCController::process;
  using TLPCController::TLPCController;
};

// The driver on a fake board, debugging on, every event counted. The clock
// is manual: pauses and timers run only as the test moves it; the driver
// reads it through driverClock, which a test may arm to interleave.
class LpcFixture : public testing::Test {
protected:
  explicit LpcFixture(int packageSize = 90, bool keepAliveThread = false)
      : lpc(std::make_unique<TestLPCController>(loop, keys, driverClock, keepAliveThread)) {
    auto transport = std::make_unique<FakeTransport>(packageSize);
    fake = transport.get();
    fake->linkLock = &lpc->Locked();
    lpc->SetIODriver(std::move(transport));
    lpc->setDebug(&memo);
    lpc->SetDebugEnabled(true);
    lpc->SetOnError([this](machine::TNelvoController&, int code, const std::string& text) {
      errors.emplace_back(code, text);
    });
    lpc->SetOnIoDriverError([this](machine::TNelvoController&, const std::string& text) {
      linkErrors.push_back(text);
    });
    lpc->SetOnConnected([this](machine::TNelvoController&) { ++connects; });
    lpc->SetOnDisConnected([this](machine::TNelvoController&) { ++disconnects; });
    lpc->SetOnControllerInfo(
        [this](machine::TNelvoController&, machine::TControllerInfo&) { ++infos; });
  }
  ~LpcFixture() override {
    if (lpc->IODriver() == fake) {  // a test may have replaced it
      EXPECT_EQ(fake->Violations(), 0);
    }
  }

  // Connects and forgets what the connect sent and raised.
  void Connected() {
    ASSERT_EQ(lpc->Connect(), 0);
    fake->ClearPayloads();
    memo.Clear();
    errors.clear();
    linkErrors.clear();
    infos = 0;
  }
  // Lets ms pass in 10 ms steps, timers firing as they fall due.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) {
      clock.Advance(10);
      loop.ProcessDue();
    }
  }
  std::vector<std::string> SentHex() const {
    std::vector<std::string> hex;
    for (const auto& p : fake->Sent()) {
      hex.push_back(ToHex(p));
    }
    return hex;
  }
  bool MemoHas(const std::string& line) const {
    const auto lines = memo.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  platform::ManualClock clock{10000};
  InterleavingClock driverClock{clock};
  platform::EventLoop loop{clock};
  machine::TKeyStateTable keys;
  MemoLines memo;
  ReportRecorder reports;
  std::unique_ptr<TestLPCController> lpc;
  FakeTransport* fake = nullptr;
  std::vector<std::pair<int, std::string>> errors;
  std::vector<std::string> linkErrors;
  int connects = 0;
  int disconnects = 0;
  int infos = 0;
};

}  // namespace nelvo::test
