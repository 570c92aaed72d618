#pragma once

#include <optional>

namespace nelvo::panels {

struct TLegendRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// The legend table in the top right corner of a plot's field: one row of
// height rowHeight per series, a marker column and the widest text.
struct TLegendBox {
  TLegendRect Box;
  TLegendRect FirstMarker;  // moves down by RowHeight for each series
  int RowHeight = 0;
};

// Row height is the text height + 2. Nothing is drawn (no box) without
// series, or when the box would reach more than 2 pixels past the field's
// left edge or below its bottom - 2.
std::optional<TLegendBox> LegendBox(const TLegendRect& field, int widestText, int seriesCount,
                                    int textHeight);

}  // namespace nelvo::panels
