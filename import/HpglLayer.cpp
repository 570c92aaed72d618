/*
 * Fills a pen from its description and maps a pen number to a fixed display colour.
 */
#include "import/HpglLayer.h"

namespace nelvo::import {

// A selection longer than 8 characters loses its ending here: "SP123456;" is kept as "SP123456",
// without the semicolon.
THpglLayer::THpglLayer(std::string_view name, std::string_view lineType,
                       std::string_view commandName, view::TColor color, uint16_t state,
                       double diameter)
    : mLayerName(name),
      mLineType(lineType),
      mCommandName(commandName.substr(0, 8)),
      mColor(color),
      mLayerState(state),
      mDiameter(diameter) {}

view::TColor CreateColor(int32_t penNumber) {
  switch (penNumber) {
    case 0:
      return view::clBlack;
    case 1:
      return view::clBlue;
    case 2:
      return view::clGreen;
    case 3:
    case 11:
      return view::clNavy;
    case 4:
    case 12:
      return view::clRed;
    case 5:
    case 13:
      return view::clPurple;
    case 6:
      return view::clMaroon;
    case 7:
    case 8:
      return view::clGray;
    case 9:
      return view::clFuchsia;
    case 10:
      return view::clSilver;
    case 14:
      return view::clYellow;
    // Negative numbers and those above 14 end here, among them the -1 that colorOfName passes for
    // a name without a number.
    default:
      return view::clWhite;
  }
}

}  // namespace nelvo::import
