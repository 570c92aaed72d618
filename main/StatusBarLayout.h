#pragma once

#include <array>
#include <string>
#include <vector>

namespace nelvo::main {

inline constexpr int kStatusPanelCount = 9;
// Panels 0..3 show an axis name and its machine position, or the unknown
// mark while the position is not known.
inline constexpr std::array<const char*, 4> kStatusAxisNames{" Mx: ", " My: ", " Mz: ", " Ma: "};
inline constexpr const char* kStatusAxisUnknown = "XXXXX";

// The status bar on a resize: panel 4 grows to hold its caption and both
// progress bars, which lie over panels 4 and 7 after their captions, and
// every panel is at least as wide as the longest text it shows.
struct TStatusBarLayout {
  std::array<int, kStatusPanelCount> PanelWidths{};
  int Panel4Width = 0;
  int ProgressBarsTop = 0;
  int ProgramProgressLeft = 0;  // pbProgramProgress
  int ProgramBufferLeft = 0;    // pgProgramBuffer
};

struct TStatusBarMeasures {
  // The panels' design widths.
  std::array<int, kStatusPanelCount> PanelWidths{};
  // The widest text each panel shows (StatusPanelTexts) in the window's font.
  std::array<int, kStatusPanelCount> TextWidths{};
  // What a panel's frame and margins take of its width.
  int Padding = 0;
  int StatusBarTop = 0;
  int Panel4TextWidth = 0;  // " Program loading progress:" in the window's font
  int Panel7TextWidth = 0;  // "Buffer state"
  int ProgramProgressWidth = 0;
  int ProgramBufferWidth = 0;
};

TStatusBarLayout StatusBarLayout(const TStatusBarMeasures& m);

// The panels' captions from start-up on, translated.
std::array<std::string, kStatusPanelCount> StatusPanelCaptions();
// Per panel, its caption and the longest texts it shows over a run,
// translated: the positions of a machine within +-9999.999 mm, a job of a
// day, a path of 99999.99 mm, the three connection texts.
std::array<std::vector<std::string>, kStatusPanelCount> StatusPanelTexts();

}  // namespace nelvo::main
