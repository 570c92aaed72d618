#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

#include "machine/exec/ExecMoves.h"
#include "machine/protocol/CommandCodes.h"
#include "tests/machine/arm7/LpcFixture.h"

namespace nelvo::test {
namespace {

namespace wire = machine::protocol;

constexpr auto kTimeOut = std::chrono::seconds(10);

// Runs op on a thread of its own, the driver's caller, and waits for it. A
// driver caught in its own lock can be neither freed nor left, so a call
// that does not return within the time-out ends the test program.
void ReturnsWithinTimeOut(const char* what, const std::function<void()>& op) {
  std::promise<void> done;
  std::future<void> returned = done.get_future();
  std::thread caller([&] {
    op();
    done.set_value();
  });
  if (returned.wait_for(kTimeOut) != std::future_status::ready) {
    std::fprintf(stderr, "%s did not return within the time-out: the driver is locked\n", what);
    std::_Exit(EXIT_FAILURE);
  }
  caller.join();
}

// The owner's handler of the transport's link-error event calls back into
// the driver, as the main window's does: a status read, then disconnect.
class LPCEventsTest : public LpcFixture {
protected:
  explicit LPCEventsTest(bool keepAliveThread = false) : LpcFixture(90, keepAliveThread) {
    fake->SetOnIODriverError([this](machine::TIODriverBase&, const std::string& message) {
      linkErrors.push_back(message);
      handlerThread = std::this_thread::get_id();
      lpc->UpdateControllerInfo();
      lpc->Disconnect();
      ++handlerReturned;
    });
  }

  std::vector<std::string> linkErrors;
  std::thread::id handlerThread;
  std::atomic<int> handlerReturned{0};
};

struct TCallerCase {
  const char* name;
  uint8_t lostCode;  // the request whose exchange loses the link
  std::function<void(TestLPCController&)> operation;
};

class LPCCallerEventsTest : public LPCEventsTest,
                            public testing::WithParamInterface<TCallerCase> {};

TEST_P(LPCCallerEventsTest, HandlerCallingTheDriverReturnsOnTheCallersThread) {
  Connected();
  fake->Always(GetParam().lostCode, FakeTransport::Lost());
  std::thread::id callerThread;
  ReturnsWithinTimeOut(GetParam().name, [&] {
    callerThread = std::this_thread::get_id();
    GetParam().operation(*lpc);
  });
  EXPECT_EQ(linkErrors, std::vector<std::string>{"No connection to NELVO CNC controller"});
  EXPECT_EQ(handlerReturned, 1);
  EXPECT_EQ(handlerThread, callerThread);
  EXPECT_FALSE(lpc->Connected());
  // The handler's status read finds the link lost, then its disconnect
  // raises its own; the caller's exchange finds both done.
  EXPECT_EQ(disconnects, 2);
  EXPECT_FALSE(lpc->Locked().isSet());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, LPCCallerEventsTest,
    testing::Values(TCallerCase{"Status read", wire::CNC_GET_TOTAL_STATER,
                                [](TestLPCController& lpc) { lpc.UpdateControllerInfo(); }},
                    TCallerCase{"Command", wire::CNC_RUNR,
                                [](TestLPCController& lpc) { lpc.Run(); }},
                    TCallerCase{"Sequence block", wire::CNC_SEQ,
                                [](TestLPCController& lpc) {
                                  lpc.AddExecBuf(std::make_unique<machine::TExecG01>(
                                      nullptr, 1, core::TCVector(0, 0, 0, 0),
                                      core::TCVector(5, 0, 0, 0), 0, 600, 0));
                                  lpc.process();
                                }}),
    [](const testing::TestParamInfo<TCallerCase>& info) {
      std::string name = info.param.name;
      std::erase(name, ' ');
      return name;
    });

// On the keep-alive thread the event waits: the next status tick raises it
// on the user-interface thread, where the handler's calls can run.
class LPCKeepAliveEventsTest : public LPCEventsTest {
protected:
  LPCKeepAliveEventsTest() : LPCEventsTest(true) {}
};

TEST_F(LPCKeepAliveEventsTest, HandlerCallingTheDriverReturnsOnTheStatusTick) {
  Connected();
  fake->Always(wire::CNC_GET_TOTAL_STATER, FakeTransport::Lost());
  clock.Advance(250);  // a keep-alive period; the status timer has not run
  const auto deadline = std::chrono::steady_clock::now() + kTimeOut;
  while (fake->connected() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(fake->connected()) << "the keep-alive did not read";
  std::thread::id tickThread;
  ReturnsWithinTimeOut("Status tick", [&] {
    tickThread = std::this_thread::get_id();
    clock.Advance(10);
    loop.ProcessDue();
  });
  ReturnsWithinTimeOut("Event handler", [&] {
    while (handlerReturned == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  EXPECT_EQ(linkErrors, std::vector<std::string>{"No connection to NELVO CNC controller"});
  EXPECT_EQ(handlerReturned, 1);
  EXPECT_EQ(handlerThread, tickThread);
  EXPECT_FALSE(lpc->Connected());
  EXPECT_EQ(disconnects, 2);
}

}  // namespace
}  // namespace nelvo::test
