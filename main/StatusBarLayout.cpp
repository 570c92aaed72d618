/*
 * Works out the status bar's panel widths and bar positions from measured text widths, without
 * touching a window. The widest of the texts from StatusPanelTexts goes in per panel, and
 * StatusBarLayout widens each panel to fit it. The two progress bars are placed from sums of the
 * final widths, so the widths have to be settled first.
 */
#include "main/StatusBarLayout.h"

#include <algorithm>
#include <numeric>

#include "platform/Translate.h"

namespace nelvo::main {

namespace {

using platform::tr;

}  // namespace

TStatusBarLayout StatusBarLayout(const TStatusBarMeasures& m) {
  TStatusBarLayout layout;
  layout.ProgressBarsTop = m.StatusBarTop + 4;
  // Caption, both bars and 30 of spare room: 150 + 100 + 100 + 30 gives 380.
  layout.Panel4Width = m.Panel4TextWidth + m.ProgramBufferWidth + m.ProgramProgressWidth + 30;
  std::array<int, kStatusPanelCount>& widths = layout.PanelWidths;
  for (int i = 0; i < kStatusPanelCount; ++i) {
    const auto k = static_cast<size_t>(i);
    widths[k] = std::max(m.PanelWidths[k], m.TextWidths[k] + m.Padding);
  }
  widths[4] = std::max(layout.Panel4Width, widths[4]);
  // Written back so that both fields agree when the design width or the longest text was the
  // wider.
  layout.Panel4Width = widths[4];
  // The buffer's bar ends inside panel 7, clear of the connection text.
  const int intoPanel7 = 2 * m.Panel7TextWidth + 25;
  widths[7] = std::max(widths[7], intoPanel7 + m.ProgramBufferWidth + m.Padding);
  const auto sumUpTo = [&widths](int last) {
    return std::accumulate(widths.begin(), widths.begin() + last + 1, 0);
  };
  layout.ProgramProgressLeft = sumUpTo(3) + m.Panel4TextWidth + 45;
  // Panels 0 to 6 lie to the left, so their widths add up to where panel 7 begins.
  layout.ProgramBufferLeft = sumUpTo(6) + intoPanel7;
  return layout;
}

std::array<std::string, kStatusPanelCount> StatusPanelCaptions() {
  return {tr(" Mx:"),
          tr(" My:"),
          tr(" Mz:"),
          tr(" Ma:"),
          tr(" Program loading progress:"),
          tr(" Execution time: ") + "0s",
          "s: 0 mm",
          tr("Buffer state"),
          tr("Disconnected from NELVO USB controller")};
}

std::array<std::vector<std::string>, kStatusPanelCount> StatusPanelTexts() {
  const std::array<std::string, kStatusPanelCount> captions = StatusPanelCaptions();
  std::array<std::vector<std::string>, kStatusPanelCount> texts;
  // The caption goes in first; panels 4 and 7 get nothing more.
  for (size_t i = 0; i < texts.size(); ++i) {
    texts[i].push_back(captions[i]);
  }
  for (size_t i = 0; i < kStatusAxisNames.size(); ++i) {
    texts[i].push_back(std::string(kStatusAxisNames[i]) + kStatusAxisUnknown);
    texts[i].push_back(std::string(kStatusAxisNames[i]) + "-9999.999");
  }
  texts[5].push_back(tr(" Execution time: ") + "99999.9s");
  texts[6].push_back("s: 99999.99mm");
  texts[8].push_back(tr(" connected to NELVO CNC controller"));
  texts[8].push_back(tr(" disconnected from NELVO CNC controller"));
  return texts;
}

}  // namespace nelvo::main
