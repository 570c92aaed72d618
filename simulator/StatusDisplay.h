#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "simulator/BoardState.h"
#include "simulator/Screen.h"

namespace nelvo::sim {

class TBoard;

// What the display shows of the board, copied under the simulator's lock
// so that drawing needs only the screen's.
struct TDisplaySnapshot {
  TAxes M0{};
  TAxes W0{};
  TAxes G92{};
  TAxes Resolution{};  // nm per step
  std::uint8_t ActWorkPiece = 0;
  std::uint16_t DOutPort = 0;
  std::uint16_t Feed = 0;
  std::uint16_t FeedFactor = 0;
  std::uint16_t MaxFeed = 1;
  std::uint16_t SpindleSpeed = 0;
  std::uint16_t SpeedFactor = 0;
  std::uint16_t MaxSpindleSpeed = 1;
  std::uint8_t Tool = 0;
  std::int32_t ProgramNo = 0;
  std::uint16_t RingUsed = 0;
  bool Automatic = false;
  bool Running = false;
  bool Simulation = false;

  static TDisplaySnapshot Of(const TBoard& board);
};

// The board state on the console, redrawn every 500 ms: positions in mm,
// outputs, feed and speed, tool, program number, buffer, modes, work zero
// and G92 offsets. Positions and outputs are drawn only when they change.
class TStatusDisplay {
public:
  explicit TStatusDisplay(TScreen& screen) : mScreen(screen) {}

  // The first drawing: every position and the output block.
  void Start(const TDisplaySnapshot& s);
  // One display cycle.
  void Refresh(const TDisplaySnapshot& s);
  // The work-zero block that setting one work-zero axis draws at once.
  void ShowWorkZeroBlock(const TDisplaySnapshot& s);
  // A diagnostic line of the board.
  void ShowDiagnostic(const std::string& text);

  // steps x nm per step, in mm.
  static long double Millimetres(std::int32_t steps, std::int32_t resolution);

private:
  void ShowPositions(TScreen::TBlock& block, const TDisplaySnapshot& s);
  void ShowOutputs(TScreen::TBlock& block, const TDisplaySnapshot& s);
  void ShowVectorBlock(TScreen::TBlock& block, int column, int row, const char* title,
                       const TAxes& steps, const TAxes& resolution);
  void ShowStatusRows(TScreen::TBlock& block, const TDisplaySnapshot& s);

  TScreen& mScreen;
  std::array<long double, kAxisCount> mLastShown{-999999, -999999, -999999, -999999};
  std::int32_t mLastOutputs = -1;
};

}  // namespace nelvo::sim
