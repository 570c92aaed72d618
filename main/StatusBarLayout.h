#pragma once

#include <array>

namespace nelvo::main {

// The status bar on a resize: panel 4 grows to hold its caption and both
// progress bars, which lie over panels 4 and 7 after their captions.
struct TStatusBarLayout {
  int Panel4Width = 0;
  int ProgressBarsTop = 0;
  int ProgramProgressLeft = 0;  // pbProgramProgress
  int ProgramBufferLeft = 0;    // pgProgramBuffer
};

struct TStatusBarMeasures {
  std::array<int, 9> PanelWidths{};
  int StatusBarTop = 0;
  int Panel4TextWidth = 0;  // " Program loading progress:" in the window's font
  int Panel7TextWidth = 0;  // "Buffer state"
  int ProgramProgressWidth = 0;
  int ProgramBufferWidth = 0;
};

TStatusBarLayout StatusBarLayout(const TStatusBarMeasures& m);

}  // namespace nelvo::main
