/*
 * Places a chart legend in the field's top right corner, or returns nothing when there are no
 * series or the box would not fit.
 */
#include "panels/LegendBox.h"

namespace nelvo::panels {

std::optional<TLegendBox> LegendBox(const TLegendRect& field, int widestText, int seriesCount,
                                    int textHeight) {
  if (seriesCount <= 0) {
    return std::nullopt;
  }
  const int h = textHeight + 2;
  // A text height of 14 gives h 16, and a widest text of 60 then gives 60 + 8 + 16 + 8 = 92.
  const int width = widestText + h / 2 + h + 8;
  TLegendBox legend;
  legend.RowHeight = h;
  legend.Box = {field.Right - width - 6, field.Top + 6, field.Right - 6,
                field.Top + seriesCount * h + 6};
  if (legend.Box.Left < field.Left - 2 || legend.Box.Bottom > field.Bottom - 2) {
    return std::nullopt;
  }
  const int markerWidth = h / 2 + h + 1;
  legend.FirstMarker = {legend.Box.Left + 1, legend.Box.Top + 1, legend.Box.Left + 1 + markerWidth,
                        legend.Box.Top + 1 + h - 2};
  return legend;
}

}  // namespace nelvo::panels
