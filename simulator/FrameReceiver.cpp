/*
 * Takes one state step per byte, summing the CRC while the payload arrives. The handler is called
 * from within Receive, with a view into the receiver's own buffer that the next frame overwrites.
 */
#include "simulator/FrameReceiver.h"

#include "machine/protocol/Crc8.h"
#include "machine/protocol/SerialFrame.h"

namespace nelvo::sim {

void TFrameReceiver::Receive(std::uint8_t b, std::int64_t nowMs) {
  // The gap is measured before the arrival time is updated, and this same byte may then open a new
  // frame.
  if (mState != TState::Start && nowMs - mLastByteMs >= kByteTimeoutMs) {
    Drop();
  }
  mLastByteMs = nowMs;
  switch (mState) {
    case TState::Start:
      if (b == machine::protocol::kFrameStart) {
        mState = TState::Service;
      }
      return;
    case TState::Service:
      mState = TState::Length;
      return;
    case TState::Length:
      if (b > kMaxPayload) {
        Drop();
        return;
      }
      mLength = b;
      mIndex = 0;
      mCrc = 0;
      mPayload.fill(0);
      mState = b == 0 ? TState::Check : TState::Payload;
      return;
    case TState::Payload:
      mPayload[mIndex++] = b;
      mCrc = machine::protocol::Crc8Step(mCrc, b);
      if (mIndex == mLength) {
        mState = TState::Check;
      }
      return;
    case TState::Check:
      // The frame is over whether or not the check matches, so the receiver is already idle when
      // the handler runs.
      Drop();
      // An empty payload carries no command.
      if (b == mCrc && mLength > 0) {
        mOnFrame(std::span(mPayload).first(mLength));
      }
      return;
  }
}

}  // namespace nelvo::sim
