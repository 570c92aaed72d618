#pragma once

#include <cstdint>

namespace nelvo::sim {

class TBoard;

// Acts when the host stops talking: every real-time command restarts the
// count, a check every 100 ms advances it, and on expiry the board pauses
// (pause flag) or leaves automatic mode and stops the motion. The same
// checks time out the jog keys, so a lost key release cannot jog on.
class TWatchdog {
public:
  explicit TWatchdog(TBoard& board) : mBoard(board) {}

  // The host is alive.
  void Restart() { mElapsedMs = 0; }
  // The time-out rule: 0 keeps the pause flag and gives 30000 ms; otherwise
  // bits 0-14 are milliseconds and bit 15 the pause flag.
  void SetTimeout(std::uint32_t value);
  void Check();

  std::int32_t TimeoutMs() const { return mTimeoutMs; }
  bool PauseOnTimeout() const { return mPause; }
  std::int32_t ElapsedMs() const { return mElapsedMs; }
  void ClearPauseFlag() { mPause = false; }

private:
  void Expire();

  TBoard& mBoard;
  std::int32_t mTimeoutMs = 30000;
  bool mPause = false;
  std::int32_t mElapsedMs = 0;
};

// The jog-key time-out rule: milliseconds / 100 checks, 10 for 0.
std::int32_t JogKeyTimeoutChecks(std::uint32_t milliseconds);

}  // namespace nelvo::sim
