#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "simulator/PaddedData.h"

namespace nelvo::sim {

class TBoard;

using TReplyPayload = std::vector<std::uint8_t>;

// The real-time commands (codes 0x80 and up): each acts on the board at
// once and is answered by one reply [code][n][data], the acknowledgement
// [code][0] where it has no data. Every command restarts the watchdog.
//
// Values the board divides by (resolutions, gear numerators, the maximum
// feed, the accelerations) are taken only when usable; a zero or a wrong
// sign keeps the old value, so no frame can stop the board with a division
// by zero.
class TRtDispatcher {
public:
  explicit TRtDispatcher(TBoard& board) : mBoard(board) {}

  static constexpr std::size_t kTextReplySize = 38;

  TReplyPayload Dispatch(std::span<const std::uint8_t> payload);

  // "NELVO CNC V2.1, " and our notice.
  static const char* VersionText();

private:
  // Handlers that reply with data; the others reply with the plain
  // acknowledgement.
  TReplyPayload SetG92(std::uint8_t code, const TPaddedData& d);
  TReplyPayload DeviceInfo(std::uint8_t code, const TPaddedData& d) const;
  TReplyPayload LimitSwitches(std::uint8_t code, const TPaddedData& d);
  TReplyPayload ManualFeedConfig(std::uint8_t code, const TPaddedData& d);
  TReplyPayload SetWorkZeroAxis(std::uint8_t code, const TPaddedData& d);
  TReplyPayload SetActiveWorkPiece(std::uint8_t code, const TPaddedData& d);
  TReplyPayload Text(std::uint8_t code, const std::string& text) const;
  // False when the code has no data reply; reply then stays the ack.
  bool DataReply(std::uint8_t code, const TPaddedData& d, TReplyPayload& reply);
  void Act(std::uint8_t code, const TPaddedData& d);

  void SetFeedRateConfig(const TPaddedData& d);
  void SetAcceleration(const TPaddedData& d);
  void SetDeviceInfo(const TPaddedData& d);
  void SetFeedOverride(std::uint16_t value);
  void SetMaxFeed(std::uint16_t value);
  void SetFlag(const TPaddedData& d);
  void Automatic();
  void Run();
  void ResetProgram();
  void SetMachinePosition(const TPaddedData& d);

  TBoard& mBoard;
};

}  // namespace nelvo::sim
