#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>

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
// of one read with their replies, one pass, one snapshot), so no call waits
// long for another.
class TSimulator {
public:
  using TByteSink = std::function<void(std::span<const std::uint8_t>)>;

  // The board is powered up and cold-booted.
  TSimulator(const platform::Clock& clock, TByteSink sink, std::string buildStamp);

  void receive(std::span<const std::uint8_t> bytes);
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
  TRtDispatcher mDispatcher;
  TFrameReceiver mReceiver;
  TByteSink mSink;
  TScreen mScreen;
  TStatusDisplay mDisplay;
};

}  // namespace nelvo::sim
