#pragma once

#include <cstdint>

namespace nelvo::sim {

class TBoard;

// The waits a program item can start: a dwell, the wait for an input and
// the probing move. While one is installed the main loop runs nothing else,
// as on the board, whose main loop blocks in them; here each pass makes one
// check and returns, so the lock is free in between and real-time commands
// keep being answered.
class TBlockingWait {
public:
  explicit TBlockingWait(TBoard& board) : mBoard(board) {}

  enum class TKind { None, Dwell, InputWait, Probe };

  void StartDwell(std::int32_t milliseconds);
  // Mode bit 0: the input level waited for; bit 1: with time-out.
  void StartInputWait(std::uint8_t mode, std::int64_t timeoutMs);
  void StartProbe();
  void Remove() { mKind = TKind::None; }

  bool Installed() const { return mKind != TKind::None; }
  TKind Kind() const { return mKind; }
  // One check of the installed wait.
  void Check();

private:
  void CheckDwell();
  void CheckInputWait();
  void CheckProbe();
  // Removes the wait and lets the step engine go on at once.
  void Resume();

  TBoard& mBoard;
  TKind mKind = TKind::None;
  std::int64_t mEndMs = 0;
  std::uint8_t mMode = 0;
};

}  // namespace nelvo::sim
