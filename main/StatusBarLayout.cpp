#include "main/StatusBarLayout.h"

#include <numeric>

namespace nelvo::main {

TStatusBarLayout StatusBarLayout(const TStatusBarMeasures& m) {
  TStatusBarLayout layout;
  layout.ProgressBarsTop = m.StatusBarTop + 4;
  layout.Panel4Width = m.Panel4TextWidth + m.ProgramBufferWidth + m.ProgramProgressWidth + 30;
  std::array<int, 9> widths = m.PanelWidths;
  widths[4] = layout.Panel4Width;
  const auto sumUpTo = [&widths](int last) {
    return std::accumulate(widths.begin(), widths.begin() + last + 1, 0);
  };
  layout.ProgramProgressLeft = sumUpTo(3) + m.Panel4TextWidth + 45;
  layout.ProgramBufferLeft = sumUpTo(6) + 2 * m.Panel7TextWidth + 25;
  return layout;
}

}  // namespace nelvo::main
