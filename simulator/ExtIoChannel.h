#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace nelvo::sim {

class TBoard;

// The board's external-I/O bus: a request is sent out as the frame
// 0x24, port, length, data, 0xCC, one byte per main-loop pass; 10 ms later
// the reply is read one byte per pass into a frame of the same shape. The
// simulated bus takes every byte and never answers, so a request stays
// pending; a test can attach a bus that does.
class TExtIoChannel {
public:
  explicit TExtIoChannel(TBoard& board) : mBoard(board) {}

  static constexpr std::uint8_t kStatusError = 0x01;
  static constexpr std::uint8_t kStatusPending = 0x02;
  static constexpr std::uint8_t kStatusStarted = 0x06;
  static constexpr std::uint8_t kStatusComplete = 0x80;
  static constexpr std::size_t kReplySize = 40;
  static constexpr std::size_t kMaxData = 255;

  // The bus: Send takes one byte (false: try again next pass), Receive
  // delivers one when there is one.
  struct TBus {
    std::function<bool(std::uint8_t)> Send;
    std::function<std::optional<std::uint8_t>()> Receive;
  };
  void AttachBus(TBus bus) { mBus = std::move(bus); }

  // Starts a request; the time-out is kept but, as on the board, not used.
  void Start(std::uint8_t port, std::int32_t timeoutMs, std::span<const std::uint8_t> data);
  // One step, from the periodic tasks.
  void Advance();
  // [command][status][length][data] in 40 bytes; a complete reply is handed
  // out once and the status cleared.
  std::array<std::uint8_t, kReplySize> Read();

  std::uint8_t Status() const { return mStatus; }

private:
  enum class TPhase { Idle, Sending, Waiting, Receiving };
  void ReceiveByte(std::uint8_t b);

  TBoard& mBoard;
  TBus mBus;
  TPhase mPhase = TPhase::Idle;
  std::array<std::uint8_t, kMaxData + 4> mFrame{};
  std::size_t mFrameSize = 0;
  std::size_t mSendIndex = 0;
  std::int32_t mTimeoutMs = 0;
  std::int64_t mWaitUntilMs = 0;
  std::uint8_t mStatus = 0;
  // Reply receiver: the states of the frame receiver, without a check.
  int mRxState = 0;
  std::uint8_t mRxCommand = 0;
  std::uint8_t mRxLength = 0;
  std::size_t mRxIndex = 0;
  std::array<std::uint8_t, kMaxData> mRxData{};
};

}  // namespace nelvo::sim
