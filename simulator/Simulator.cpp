/*
 * Joins the serial line, the board and the console. Received bytes run through the frame receiver,
 * which hands each payload to OnFrame; immediate codes go to the dispatcher, other payloads into
 * the ring, and the answers gather in the outbox until receive passes them to the sink.
 */
#include "simulator/Simulator.h"

#include <algorithm>
#include <array>

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/SerialFrame.h"

namespace nelvo::sim {

TSimulator::TSimulator(const platform::Clock& clock, TByteSink sink, std::string buildStamp)
    : mBoard(clock, std::move(buildStamp)),
      mDispatcher(mBoard),
      mReceiver([this](std::span<const std::uint8_t> payload) { OnFrame(payload); }),
      mSink(std::move(sink)),
      mDisplay(mScreen) {
  // Set before InitIo and ColdBoot, so what those report can reach the display. The callbacks can
  // run while mMutex is held, so they read mBoard directly; WithBoard would lock it a second time.
  mBoard.OnDiagnostic = [this](const std::string& text) { mDisplay.ShowDiagnostic(text); };
  mBoard.OnWorkZeroChanged = [this] { mDisplay.ShowWorkZeroBlock(TDisplaySnapshot::Of(mBoard)); };
  mBoard.InitIo();
  mBoard.ColdBoot();
}

void TSimulator::receive(std::span<const std::uint8_t> bytes, std::int64_t arrivedMs) {
  std::vector<std::vector<std::uint8_t>> replies;
  {
    const std::lock_guard lock(mMutex);
    for (std::uint8_t b : bytes) {
      mReceiver.Receive(b, arrivedMs);
    }
    replies.swap(mOutbox);
  }
  if (mSink) {
    for (const auto& frame : replies) {
      mSink(frame);
    }
  }
}

void TSimulator::runPass() {
  std::lock_guard lock(mMutex);
  mBoard.RunPass();
}

void TSimulator::startDisplay() {
  // The snapshot is finished and mMutex released before the display takes the screen's lock.
  // Callbacks take mMutex first and the screen second, so waiting for the board with the screen
  // held could deadlock.
  mDisplay.Start(WithBoard([](const TBoard& board) { return TDisplaySnapshot::Of(board); }));
}

void TSimulator::refreshDisplay() {
  mDisplay.Refresh(WithBoard([](const TBoard& board) { return TDisplaySnapshot::Of(board); }));
}

void TSimulator::OnFrame(std::span<const std::uint8_t> payload) {
  // Needs a payload of at least one byte.
  if (machine::protocol::IsImmediateCode(payload[0])) {
    SendReply(mDispatcher.Dispatch(payload));
    return;
  }
  const std::uint8_t length = StoreBlock(payload);
  const std::uint16_t free = mBoard.Ring.FreeBytes();
  // Free space is read after the store and sent low byte first: an empty ring's 8192 goes out as
  // 0, 32.
  const std::array<std::uint8_t, 4> reply{payload[0], length, static_cast<std::uint8_t>(free),
                                          static_cast<std::uint8_t>(free >> 8)};
  SendReply(reply);
}

// A block is stored whole or not at all; the host learns which from the
// free space and sends it again. A block shorter than its length byte
// says is as broken as one that does not split into sub-commands.
std::uint8_t TSimulator::StoreBlock(std::span<const std::uint8_t> payload) {
  const std::uint8_t length = payload.size() > 1 ? payload[1] : 0;
  const std::span<const std::uint8_t> data =
      payload.subspan(std::min<std::size_t>(2, payload.size()));
  // The length test must come first, because first(length) is undefined beyond the data. Bytes
  // after the stated length are ignored.
  if (length <= data.size() && TSequenceRing::IsWellFormedBlock(data.first(length))) {
    mBoard.Ring.Put(data.first(length));
  }
  return length;
}

void TSimulator::SendReply(std::span<const std::uint8_t> payload) {
  mOutbox.push_back(machine::protocol::buildFrame(payload));
}

}  // namespace nelvo::sim
