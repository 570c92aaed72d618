#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "simulator/Board.h"
#include "simulator/FrameReceiver.h"
#include "simulator/RtDispatcher.h"
#include "simulator/Screen.h"
#include "simulator/StatusDisplay.h"

namespace nelvo::sim {

// The simulated ARM7 board as the program runs it: bytes from the serial
// line go in through receive, replies leave through the byte sink, the main
// loop calls runPass and the display thread refreshDisplay. One mutex
// serialises them all; each call holds it for one unit of work (the bytes
// of one read, one pass, one snapshot), so no call waits long for another.
// The replies of a read go to the sink after the mutex is released, so a
// sink that waits for the line stalls neither the motion nor the display
// (the program's sink queues them for a writer thread, TReplyWriter).
class TSimulator {
public:
  using TByteSink = std::function<void(std::span<const std::uint8_t>)>;

  // The board is powered up and cold-booted.
  TSimulator(const platform::Clock& clock, TByteSink sink, std::string buildStamp);

  // Bytes that arrived at arrivedMs of the board's clock (NowMs): the frame
  // receiver times its bytes by their arrival, not by when the board gets
  // round to them, so a frame sent whole is never late for being read in
  // pieces.
  void receive(std::span<const std::uint8_t> bytes, std::int64_t arrivedMs);
  // Bytes that arrive now.
  void receive(std::span<const std::uint8_t> bytes) { receive(bytes, NowMs()); }
  // The board's millisecond clock; needs no lock.
  std::int64_t NowMs() const { return mBoard.Time.NowMs(); }
  void runPass();
  // Draws the first display cycle (every position, the outputs).
  void startDisplay();
  void refreshDisplay();

  TScreen& Screen() { return mScreen; }

  // The board under the lock.
  template <typename Fn>
  decltype(auto) WithBoard(Fn&& fn) {
    std::lock_guard lock(mMutex);
    return fn(mBoard);
  }
  // The board without the lock, for a caller that runs alone (tests).
  TBoard& Board() { return mBoard; }

private:
  void OnFrame(std::span<const std::uint8_t> payload);
  std::uint8_t StoreBlock(std::span<const std::uint8_t> payload);
  void SendReply(std::span<const std::uint8_t> payload);

  std::mutex mMutex;
  TBoard mBoard;
  // Reply frames of the read being handled, sent once the mutex is free.
  std::vector<std::vector<std::uint8_t>> mOutbox;
  TRtDispatcher mDispatcher;
  TFrameReceiver mReceiver;
  TByteSink mSink;
  TScreen mScreen;
  TStatusDisplay mDisplay;
};

}  // namespace nelvo::sim
