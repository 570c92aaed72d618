#include "simulator/ReplyWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "machine/protocol/SerialFrame.h"
#include "tests/simulator/SimHarness.h"

namespace nelvo::sim::test {
namespace {

using Clock = std::chrono::steady_clock;

// A line that, once closed, takes nothing until it is opened again, as a
// pseudo-terminal whose reader has stopped: every write waits.
class TBlockedLine {
public:
  explicit TBlockedLine(bool open = false) : mOpen(open) {}
  void Write(std::span<const std::uint8_t> frame) {
    std::unique_lock lock(mMutex);
    mBlocked = !mOpen;
    mOpened.wait(lock, [this] { return mOpen; });
    mReceived.insert(mReceived.end(), frame.begin(), frame.end());
  }
  void Close() {
    const std::lock_guard lock(mMutex);
    mOpen = false;
  }
  void Open() {
    {
      const std::lock_guard lock(mMutex);
      mOpen = true;
    }
    mOpened.notify_all();
  }
  bool Blocked() const {
    const std::lock_guard lock(mMutex);
    return mBlocked;
  }
  // The payloads of the frames received, which must all be whole.
  std::vector<TBytes> Payloads() const {
    const std::lock_guard lock(mMutex);
    std::vector<TBytes> payloads;
    std::size_t at = 0;
    while (at + 4 <= mReceived.size()) {
      const std::size_t length = mReceived[at + 2];
      const auto frame =
          std::span(mReceived).subspan(at, std::min(length + 4, mReceived.size() - at));
      const auto payload = machine::protocol::parseReplyFrame(frame, length);
      if (!payload) {
        ADD_FAILURE() << "broken frame at byte " << at;
        break;
      }
      payloads.emplace_back(payload->begin(), payload->end());
      at += length + 4;
    }
    EXPECT_EQ(at, mReceived.size());
    return payloads;
  }

private:
  mutable std::mutex mMutex;
  std::condition_variable mOpened;
  bool mOpen = false;
  bool mBlocked = false;
  TBytes mReceived;
};

// Opens the line when the test leaves, so that the writer can end.
struct TOpenOnExit {
  TBlockedLine& line;
  ~TOpenOnExit() { line.Open(); }
};

// Polls done until it holds or the deadline passes.
template <typename Done>
bool Within(Clock::duration limit, Done done) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TBytes Frames(const std::vector<TBytes>& payloads) {
  TBytes bytes;
  for (const TBytes& p : payloads) {
    const TBytes frame = machine::protocol::buildFrame(p);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  return bytes;
}

TEST(ReplyWriterTest, FullQueueGivesUpTheOldestFramesAndKeepsTheRestWholeInOrder) {
  TBlockedLine line;
  TReplyWriter writer([&](std::span<const std::uint8_t> f) { line.Write(f); });
  const TOpenOnExit open{line};
  const TBytes first = machine::protocol::buildFrame(TBytes{0xE3, 0});
  writer.Send(first);
  ASSERT_TRUE(Within(std::chrono::seconds(10), [&] { return line.Blocked(); }));
  // The first frame is on the line; 100 more of 44 bytes overflow the queue.
  for (int i = 0; i < 100; ++i) {
    TBytes payload(40, 0);
    payload[0] = 0xF9;
    payload[1] = 38;
    payload[2] = static_cast<std::uint8_t>(i);
    writer.Send(machine::protocol::buildFrame(payload));
  }
  line.Open();
  const std::size_t kept = TReplyWriter::kCapacity / 44;
  ASSERT_TRUE(Within(std::chrono::seconds(10), [&] { return line.Payloads().size() == kept + 1; }));
  const auto payloads = line.Payloads();
  EXPECT_EQ(payloads.front()[0], 0xE3);
  EXPECT_EQ(payloads[1][2], 100 - kept);
  EXPECT_EQ(payloads.back()[2], 99);
  EXPECT_EQ(writer.Dropped(), 100 - kept);
}

// NelvoSim flooded with 10,000 pipelined status requests in one write while
// its line takes no reply: the reader handles them all, the motion and the
// display go on meanwhile, and once the line moves again the next request
// is answered within one second.
TEST(ReplyWriterTest, FloodAgainstABlockedLineStallsNeitherBoardNorNextAnswer) {
  platform::ManualClock clock{1000};
  TBlockedLine line(true);
  TReplyWriter writer([&](std::span<const std::uint8_t> f) { line.Write(f); });
  const TOpenOnExit open{line};
  TSimulator sim(clock, writer.Sink(), kStamp);

  // The host's run set-up, then a line that lasts: x to 100,000,000 steps at
  // 10,000 steps a second, 10 µs of the board's time a pass.
  TBytes resolution{1};
  for (int i = 0; i < 4; ++i) {
    PutLong(resolution, 1000);
  }
  sim.receive(Frames({Payload(0xBF, resolution), Payload(0xFC, TSimHarness::Word(2000)),
                      Hex("DB 00"), Payload(0xCD, TSimHarness::Word(2000)), Hex("D9 00"),
                      Hex("DC 00"), Hex("6F 0D 68 0B 00 00 E1 F5 05 00 00 58 02 00 00")}));

  std::atomic<bool> stop{false};
  std::atomic<long> passes{0};
  std::atomic<long> refreshes{0};
  std::thread mainLoop([&] {
    while (!stop) {
      clock.AdvanceMicroseconds(10);
      sim.runPass();
      ++passes;
    }
  });
  std::thread display([&] {
    sim.startDisplay();
    while (!stop) {
      sim.refreshDisplay();
      ++refreshes;
    }
  });
  const auto x = [&] { return sim.WithBoard([](const TBoard& b) { return b.State.M0[0]; }); };
  ASSERT_TRUE(Within(std::chrono::seconds(30), [&] { return x() > 0; }));

  line.Close();
  std::atomic<bool> fed{false};
  std::thread reader([&] {
    TBytes flood;
    for (int i = 0; i < 10000; ++i) {
      const TBytes request = Hex("24 01 04 F8 02 00 00 22");
      flood.insert(flood.end(), request.begin(), request.end());
    }
    for (std::size_t at = 0; at < flood.size(); at += 128) {
      sim.receive(std::span(flood).subspan(at, std::min<std::size_t>(128, flood.size() - at)));
    }
    fed = true;
  });
  const long passesBefore = passes;
  const long refreshesBefore = refreshes;
  const std::int32_t xBefore = x();
  const bool wentOn = Within(std::chrono::seconds(60), [&] {
    return fed && line.Blocked() && passes > passesBefore + 2000 &&
           refreshes > refreshesBefore + 10 && x() > xBefore;
  });
  const auto endThreads = [&] {
    stop = true;
    mainLoop.join();
    display.join();
  };
  if (!wentOn) {
    line.Open();  // to let the threads end
    reader.join();
    endThreads();
    FAIL() << "passes " << passes - passesBefore << ", refreshes " << refreshes - refreshesBefore
           << ", x " << x() - xBefore << (fed ? "" : ", the flood not taken");
  }
  reader.join();

  line.Open();
  sim.receive(machine::protocol::buildFrame(Hex("E3 00")));
  const bool answered = Within(std::chrono::seconds(1), [&] {
    const auto payloads = line.Payloads();
    return !payloads.empty() && payloads.back()[0] == 0xE3;
  });
  endThreads();
  EXPECT_TRUE(answered);
  EXPECT_GT(writer.Dropped(), 0u);
}

}  // namespace
}  // namespace nelvo::sim::test
