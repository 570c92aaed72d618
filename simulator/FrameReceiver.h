#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace nelvo::sim {

// Turns the bytes of the serial line into payloads: waits for 0x24, skips
// the service byte, reads the length and that many payload bytes while
// summing the CRC-8, and hands the payload on when the check byte matches.
//
// A receiver must never stay stuck on a broken frame: a length above the
// 128-byte payload buffer drops the frame at once, and a frame whose next
// byte is late by 200 ms or more is dropped before that byte is read as the
// start of a new one.
class TFrameReceiver {
public:
  static constexpr std::size_t kMaxPayload = 128;
  static constexpr std::int64_t kByteTimeoutMs = 200;

  using TFrameHandler = std::function<void(std::span<const std::uint8_t> payload)>;
  explicit TFrameReceiver(TFrameHandler onFrame) : mOnFrame(std::move(onFrame)) {}

  // One byte, received at nowMs.
  void Receive(std::uint8_t b, std::int64_t nowMs);
  bool Idle() const { return mState == TState::Start; }

private:
  enum class TState { Start, Service, Length, Payload, Check };
  void Drop() { mState = TState::Start; }

  TFrameHandler mOnFrame;
  TState mState = TState::Start;
  std::size_t mLength = 0;
  std::size_t mIndex = 0;
  std::uint8_t mCrc = 0;
  std::int64_t mLastByteMs = 0;
  std::array<std::uint8_t, kMaxPayload> mPayload{};
};

}  // namespace nelvo::sim
