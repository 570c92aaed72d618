#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "view/Colors.h"

namespace nelvo::import {

// One pen of a plot. Only the name, the selecting command and the enabled
// flag drive the conversion; the rest is for display.
class THpglLayer {
public:
  // The command name is cut to its first 8 characters.
  THpglLayer(std::string_view name, std::string_view lineType, std::string_view commandName,
             view::TColor color, uint16_t state, double diameter);

  const std::string& Name() const { return mLayerName; }
  // The exact pen selection, ";" included, for example "SP1;".
  const std::string& CommandName() const { return mCommandName; }
  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }
  view::TColor Color() const { return mColor; }
  const std::string& LineType() const { return mLineType; }
  uint16_t State() const { return mLayerState; }
  bool Visible() const { return (mLayerState & 1) != 0; }
  bool Locked() const { return (mLayerState & 4) != 0; }
  double Diameter() const { return mDiameter; }

private:
  std::string mLayerName;
  std::string mLineType;
  std::string mCommandName;
  view::TColor mColor = view::clBlack;
  uint16_t mLayerState = 0;
  double mDiameter = 0;
  bool mEnabled = true;
};

// The display colour of a pen number.
view::TColor CreateColor(int32_t penNumber);

}  // namespace nelvo::import
