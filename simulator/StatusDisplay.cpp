/*
 * Turns board state into console text in two stages: a snapshot copies the fields out of the
 * board, then the drawing methods work from that copy alone. A display cycle draws under a single
 * screen block, so a reader sees it whole. Positions and outputs are compared with what was last
 * shown, and the other rows are rewritten each cycle. Nothing erases old text, so fields rely on
 * fixed widths to cover it.
 */
#include "simulator/StatusDisplay.h"

#include <cstdio>

#include "machine/protocol/StateBits.h"
#include "simulator/Board.h"

namespace nelvo::sim {

using namespace machine::protocol;

namespace {

constexpr const char* kAxisLetters = "XYZA";
constexpr std::uint8_t kValue = TScreen::kValue;
constexpr std::uint8_t kOn = TScreen::kOn;

// The arguments reach snprintf as they are, so each must match its conversion: %Lf needs a long
// double. Results over 63 characters are cut.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char text[64];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Letter(std::size_t axis) {
  return std::string(1, kAxisLetters[axis]);
}

}  // namespace

TDisplaySnapshot TDisplaySnapshot::Of(const TBoard& board) {
  const TBoardState& state = board.State;
  TDisplaySnapshot s;
  s.M0 = state.M0;
  s.W0 = state.WorkPiece.W0;
  s.G92 = state.G92.Ofs;
  s.Resolution = state.Resolution;
  s.ActWorkPiece = state.WorkPiece.ActWorkPieceNumber;
  s.DOutPort = state.DOutPort;
  s.Feed = state.Feed;
  s.FeedFactor = state.FeedFactor;
  s.MaxFeed = state.MaxFeed;
  s.SpindleSpeed = state.SpindleSpeed;
  s.SpeedFactor = state.SpeedFactor;
  s.MaxSpindleSpeed = state.MaxSpindleSpeed;
  s.Tool = state.CurrentTool;
  s.ProgramNo = state.CurrentProgramNo;
  s.RingUsed = board.Ring.Used();
  s.Automatic = state.Has(mbCNC_AUTOMATIC);
  s.Running = state.Has(mbCNC_RUN);
  s.Simulation = state.Has(mbCNC_SIMULATION);
  return s;
}

long double TStatusDisplay::Millimetres(std::int32_t steps, std::int32_t resolution) {
  // Nanometres to millimetres: 400 steps of 2500 nm are 1,000,000 nm, shown as 1 mm. Widening
  // before the multiplication keeps the product from overflowing 32 bits.
  return static_cast<long double>(steps) * resolution * 0.000001L;
}

void TStatusDisplay::Start(const TDisplaySnapshot& s) {
  TScreen::TBlock block = mScreen.Draw();
  ShowPositions(block, s);
  ShowOutputs(block, s);
  block.Print(2, 4, "POSITION M0:");
  mLastOutputs = s.DOutPort;
}

void TStatusDisplay::ShowPositions(TScreen::TBlock& block, const TDisplaySnapshot& s) {
  for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
    const long double mm = Millimetres(s.M0[axis], s.Resolution[axis]);
    // Exact comparison works because equal steps and resolution give the same value again. A new
    // resolution redraws the axis too, even when its steps stand still.
    if (mm == mLastShown[axis]) {
      continue;
    }
    mLastShown[axis] = mm;
    const int row = 6 + 2 * static_cast<int>(axis);
    block.Print(2, row, Letter(axis));
    block.Print(3, row, ":");
    // Nine characters fill columns 4 to 12, which holds values from -9999.999 to 99999.999; a
    // wider one would run towards the unit at 14.
    block.Print(4, row, Format("%9.3Lf", mm), kValue);
    block.Print(14, row, "mm");
  }
}

void TStatusDisplay::ShowOutputs(TScreen::TBlock& block, const TDisplaySnapshot& s) {
  // The last value is a wider signed type that starts at -1, which no 16-bit port value equals, so
  // the first call draws the block.
  if (s.DOutPort == mLastOutputs) {
    return;
  }
  mLastOutputs = s.DOutPort;
  static constexpr const char* kLabels[] = {
      "A00:", "A01:", "A02:", "A03:", "A04: (vacuum)", "A05: (cooling)", "A06:"};
  block.Print(50, 4, "DIGITAL OUT:");
  for (int i = 0; i < 7; ++i) {
    block.Print(50, 6 + i, kLabels[i]);
    if (s.DOutPort & (1u << i)) {
      block.Print(66, 6 + i, " ON", kOn);
    } else {
      block.Print(66, 6 + i, i == 5 ? "OFF " : "OFF", kValue);
    }
  }
  block.Print(50, 14, "Spindle: (rot)");
  // The two spindle rows read their bits in opposite senses: rotation is ON when its bit is set,
  // the lock is ON when its bit is clear.
  block.Print(66, 14, (s.DOutPort & pfCNC_M03_MASK) ? " ON" : "OFF");
  block.Print(50, 15, "Spindle: (lock)");
  block.Print(66, 15, (s.DOutPort & pfCNC_M68_MASK) ? "OFF" : " ON");
}

void TStatusDisplay::ShowVectorBlock(TScreen::TBlock& block, int column, int row, const char* title,
                                     const TAxes& steps, const TAxes& resolution) {
  block.Print(column, row, title);
  for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
    // The axes follow directly below the title: with the title on row 4 they take rows 5 to 8.
    const int r = row + 1 + static_cast<int>(axis);
    block.Print(column, r, Letter(axis));
    block.Print(column + 1, r, ":");
    block.Print(column + 2, r, Format("%9.3Lf", Millimetres(steps[axis], resolution[axis])),
                kValue);
    block.Print(column + 12, r, "mm");
  }
}

void TStatusDisplay::ShowStatusRows(TScreen::TBlock& block, const TDisplaySnapshot& s) {
  block.Print(2, 16, "Feed:");
  // The product is formed in double, since two 16-bit values can exceed an int. A feed of 3000
  // with factor 500 and maximum 1000 shows 1500.0.
  block.Print(10, 16, Format("%8.1f", static_cast<double>(s.Feed) * s.FeedFactor / s.MaxFeed),
              kValue);
  block.Print(19, 16, "mm/min");
  block.Print(2, 17, "Speed:");
  block.Print(
      10, 17,
      Format("%8.1f", static_cast<double>(s.SpindleSpeed) * s.SpeedFactor / s.MaxSpindleSpeed),
      kValue);
  block.Print(19, 17, "1/min");
  block.Print(2, 18, "Tool:");
  block.Print(12, 18, Format("%6d", int{s.Tool}), kValue);
  block.Print(2, 19, "Line No:");
  block.Print(12, 19, Format("%6d", s.ProgramNo), kValue);
  block.Print(2, 20, "Buffer:");
  block.Print(12, 20, Format("%6d", int{s.RingUsed}), kValue);
  block.Print(19, 20, "Byte");
  block.Print(2, 21, "ExecBuf:");
  block.Print(19, 21, "Commands");
  block.Print(2, 24, "Mode:");
  // Padded to the length of the other word, so that switching from MANUAL to AUTO leaves no
  // letters behind.
  block.Print(8, 24, s.Automatic ? "AUTO  " : "MANUAL", kValue);
  block.Print(18, 24, "Mode:");
  block.Print(24, 24, s.Running ? "RUN  " : "PAUSE", kValue);
  block.Print(32, 24, "Simulation:");
  block.Print(44, 24, s.Simulation ? "ON " : "OFF", kValue);
}

void TStatusDisplay::Refresh(const TDisplaySnapshot& s) {
  // The block holds the screen's lock until the end, so the helpers must draw through it;
  // mScreen.Print would lock again.
  TScreen::TBlock block = mScreen.Draw();
  ShowStatusRows(block, s);
  ShowPositions(block, s);
  ShowOutputs(block, s);
  ShowVectorBlock(block, 28, 4, "W0:", s.W0, s.Resolution);
  block.Print(28, 9, "WPNo:");
  block.Print(33, 9, Format("%6d", int{s.ActWorkPiece}), kValue);
  ShowVectorBlock(block, 28, 11, "G92:", s.G92, s.Resolution);
}

void TStatusDisplay::ShowWorkZeroBlock(const TDisplaySnapshot& s) {
  TScreen::TBlock block = mScreen.Draw();
  for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
    const int row = 6 + 2 * static_cast<int>(axis);
    block.Print(22, row, Letter(axis));
    block.Print(23, row, ":");
    // With its two blanks the value takes eleven characters, columns 24 to 34, right up to the
    // unit at 35.
    block.Print(24, row, Format(" %9.3Lf ", Millimetres(s.W0[axis], s.Resolution[axis])), kValue);
    block.Print(35, row, "mm");
  }
  block.Print(22, 13, "Act WP  ");
  block.Print(30, 13, Format("%d", int{s.ActWorkPiece}), kValue);
}

void TStatusDisplay::ShowDiagnostic(const std::string& text) {
  // Takes the screen's lock itself, so no block may be held by the calling thread. From column 20
  // there is room for 60 characters; the rest is clipped.
  mScreen.Print(20, 5, text);
}

}  // namespace nelvo::sim
