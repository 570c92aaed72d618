#include "simulator/Simulator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "machine/protocol/StateBits.h"
#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

// The program's three threads at once: the reader answering the host while
// the main loop runs a program and the display takes its snapshots. Every
// request still gets exactly its reply, and the program still ends where it
// should.
TEST(SimulatorThreadsTest, ReaderMainLoopAndDisplayShareTheBoard) {
  TSimHarness h;
  h.StartAutomatic();
  h.Block(Hex("68 0B 00 10 27 00 00 00 00 58 02 00 00 0E 00"));  // x to 10000, program end
  std::atomic<bool> stop{false};
  std::thread mainLoop([&] {
    while (!stop) {
      h.clock.AdvanceMicroseconds(100);
      h.sim.runPass();
    }
  });
  std::thread display([&] {
    h.sim.startDisplay();
    while (!stop) {
      h.sim.refreshDisplay();
      (void)h.sim.Screen().Cells();
    }
  });
  int answered = 0;
  bool ended = false;
  for (int i = 0; i < 20000 && !ended; ++i) {
    const auto reply = h.Send(Hex("F8 00"));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 42u);
    ++answered;
    ended = TControllerDataRec::unpack(std::span(*reply).subspan(2)).JoinedState() &
            machine::protocol::mbCNC_M30_Mask;
  }
  stop = true;
  mainLoop.join();
  display.join();
  EXPECT_TRUE(ended) << answered;
  EXPECT_EQ(h.state().M0[0], 10000);
}

}  // namespace
}  // namespace nelvo::sim::test
