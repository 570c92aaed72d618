/*
 * Carries one request at a time as a small state machine. Start builds the frame, and repeated
 * Advance calls send it, wait, and pass the reply to ReceiveByte, which marks the status complete.
 * Read then hands the reply out. A Start during a running request replaces it.
 */
#include "simulator/ExtIoChannel.h"

#include <algorithm>

#include "simulator/Board.h"

namespace nelvo::sim {
namespace {

constexpr std::uint8_t kStart = 0x24;
constexpr std::uint8_t kEnd = 0xCC;
constexpr std::int64_t kReplyDelayMs = 10;

}  // namespace

void TExtIoChannel::Start(std::uint8_t port, std::int32_t timeoutMs,
                          std::span<const std::uint8_t> data) {
  // Cutting the data to 255 bytes lets the length fit its byte and the frame fit its buffer.
  const std::size_t length = std::min(data.size(), kMaxData);
  mFrame[0] = kStart;
  mFrame[1] = port;
  mFrame[2] = static_cast<std::uint8_t>(length);
  std::copy_n(data.begin(), length, mFrame.begin() + 3);
  mFrame[3 + length] = kEnd;
  mFrameSize = length + 4;
  mSendIndex = 0;
  mTimeoutMs = timeoutMs;
  mStatus = kStatusStarted;
  mRxState = 0;
  mPhase = TPhase::Sending;
}

void TExtIoChannel::Advance() {
  switch (mPhase) {
    case TPhase::Idle:
      return;
    case TPhase::Sending:
      // A refused byte leaves the index alone, so the next pass offers it again. With no Send
      // attached, each byte counts as taken.
      if (!mBus.Send || mBus.Send(mFrame[mSendIndex])) {
        ++mSendIndex;
      }
      if (mSendIndex >= mFrameSize) {
        mWaitUntilMs = mBoard.Time.NowMs() + kReplyDelayMs;
        mPhase = TPhase::Waiting;
      }
      return;
    case TPhase::Waiting:
      if (mBoard.Time.NowMs() >= mWaitUntilMs) {
        mPhase = TPhase::Receiving;
      }
      return;
    case TPhase::Receiving:
      if (mBus.Receive) {
        if (const auto b = mBus.Receive()) {
          ReceiveByte(*b);
        }
      }
      return;
  }
}

void TExtIoChannel::ReceiveByte(std::uint8_t b) {
  switch (mRxState) {
    case 0:
      if (b == kStart) {
        mRxState = 1;
      }
      return;
    case 1:
      mRxCommand = b;
      mRxState = 2;
      return;
    case 2:
      mRxLength = b;
      mRxIndex = 0;
      // A reply without data goes straight to the closing byte.
      mRxState = b == 0 ? 4 : 3;
      return;
    case 3:
      mRxData[mRxIndex++] = b;
      if (mRxIndex >= mRxLength) {
        mRxState = 4;
      }
      return;
    default:
      // The closing byte ends the reply whatever its value. Status 0x06 becomes 0x84: complete
      // set, pending cleared.
      mRxState = 0;
      mStatus = static_cast<std::uint8_t>((mStatus | kStatusComplete) & ~kStatusPending);
      mPhase = TPhase::Idle;
      return;
  }
}

std::array<std::uint8_t, TExtIoChannel::kReplySize> TExtIoChannel::Read() {
  std::array<std::uint8_t, kReplySize> reply{};
  reply[0] = mRxCommand;
  reply[1] = mStatus;
  if (mStatus & kStatusComplete) {
    // At most 37 data bytes fit behind the three header bytes, and the length reported is the cut
    // one.
    const std::size_t length = std::min<std::size_t>(mRxLength, kReplySize - 3);
    reply[2] = static_cast<std::uint8_t>(length);
    std::copy_n(mRxData.begin(), length, reply.begin() + 3);
    mStatus = 0;
  }
  return reply;
}

}  // namespace nelvo::sim
