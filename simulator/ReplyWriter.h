#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

namespace nelvo::sim {

// The board's replies on their way to the host. Whoever answers a request
// queues the reply frame and goes on at once; a writer thread of its own
// hands the frames to the line, which may block for as long as the host
// does not read. The queue holds at most kCapacity bytes, the board's
// output buffer: a host that stops reading loses the oldest replies, never
// the newest, so the first request after a flood is answered as soon as the
// line moves again. Frames leave whole and in order.
class TReplyWriter {
public:
  static constexpr std::size_t kCapacity = 4096;  // bytes
  using TByteSink = std::function<void(std::span<const std::uint8_t>)>;

  // line gets one whole frame a call, always from the writer thread; it may
  // block, but must return once the writer is to stop.
  explicit TReplyWriter(TByteSink line);
  ~TReplyWriter() { Stop(); }
  TReplyWriter(const TReplyWriter&) = delete;
  TReplyWriter& operator=(const TReplyWriter&) = delete;

  // Queues one frame; never waits for the line.
  void Send(std::span<const std::uint8_t> frame);
  // Send as a sink for the simulator.
  TByteSink Sink() {
    return [this](std::span<const std::uint8_t> frame) { Send(frame); };
  }
  // Ends the writer thread; frames still queued are dropped.
  void Stop();

  // Frames given up because the host did not read.
  std::uint64_t Dropped() const;

private:
  void Run(const std::stop_token& stop);

  TByteSink mLine;
  mutable std::mutex mMutex;
  std::condition_variable_any mQueued;
  std::deque<std::vector<std::uint8_t>> mFrames;
  std::size_t mBytes = 0;
  std::uint64_t mDropped = 0;
  std::jthread mThread;  // last: it starts when everything else is there
};

}  // namespace nelvo::sim
