#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "view/Colors.h"
#include "view/Pen.h"

namespace nelvo::view {

// The pen the view gives a layer of this name when it applies its default
// styles; a name the list lacks styles the list's default layer.
struct TDefaultLayerStyle {
  std::string_view LayerName;
  TColor PenColor;
  int32_t PenWidth;
  TPenStyle PenStyle;
};

// The view's system layers: background, axes, rulers, grids.
inline constexpr std::array<TDefaultLayerStyle, 10> cDefaultLayerStyle = {{
    {"Background", clBlack, 1, TPenStyle::psSolid},
    {"CoordX", clLime, 1, TPenStyle::psSolid},
    {"CoordY", clYellow, 1, TPenStyle::psSolid},
    {"CoordZ", clRed, 1, TPenStyle::psSolid},
    {"RulerX", clLime, 1, TPenStyle::psSolid},
    {"RulerY", clYellow, 1, TPenStyle::psSolid},
    {"RulerZ", clRed, 1, TPenStyle::psSolid},
    {"GridXY", RGB(75, 75, 75), 2, TPenStyle::psSolid},
    {"GridXZ", RGB(63, 63, 63), 1, TPenStyle::psSolid},
    {"GridYZ", clRed, 1, TPenStyle::psSolid},
}};

// The main window's model layers of the tool path preview.
inline constexpr std::array<TDefaultLayerStyle, 23> cDefaultLayerListStyle = {{
    {"W0LineLayer", clLime, 1, TPenStyle::psSolid},
    {"W0TextLayer", clLime, 1, TPenStyle::psSolid},
    {"W0FillLayer", clLime, 1, TPenStyle::psSolid},
    {"TxLineLayer", clLime, 1, TPenStyle::psSolid},
    {"TxTextCLayer", clLime, 1, TPenStyle::psSolid},
    {"TxFillLayer", clYellow, 1, TPenStyle::psSolid},
    {"V0LineLayer", clAqua, 1, TPenStyle::psSolid},
    {"V0TextLayer", clAqua, 2, TPenStyle::psSolid},
    {"V0FillLayer", clAqua, 1, TPenStyle::psSolid},
    {"R0LineLayer", clFuchsia, 1, TPenStyle::psSolid},
    {"R0TextLayer", clFuchsia, 2, TPenStyle::psSolid},
    {"R0FillLayer", clFuchsia, 1, TPenStyle::psSolid},
    {"Layer0", clLime, 1, TPenStyle::psSolid},
    {"Layer1", clBlue, 1, TPenStyle::psDashDot},
    {"Layer2", clYellow, 1, TPenStyle::psSolid},
    {"Layer3", clSkyBlue, 1, TPenStyle::psDot},
    {"Layer4", clSkyBlue, 1, TPenStyle::psDashDot},
    {"Layer5", clOlive, 1, TPenStyle::psSolid},
    {"Layer6", clTeal, 1, TPenStyle::psDot},
    {"Layer7", clSilver, 1, TPenStyle::psSolid},
    {"Layer8", clMaroon, 1, TPenStyle::psSolid},
    {"Layer9", clWhite, 1, TPenStyle::psDot},
    {"Layer10", clNavy, 1, TPenStyle::psSolid},
}};

}  // namespace nelvo::view
