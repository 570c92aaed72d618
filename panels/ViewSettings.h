#pragma once

#include <string_view>

#include "core/CVector.h"
#include "view/Colors.h"

namespace nelvo::panels {

// What the settings dialog edits of the 3D view; the main window adapts its
// view to it.
class ViewSettings {
public:
  virtual ~ViewSettings() = default;
  virtual view::TColor BackgroundColor() const = 0;
  virtual void SetBackgroundColor(view::TColor color) = 0;
  // The pen colour of a system layer ("GridXY", "GridXZ").
  virtual view::TColor LayerPenColor(std::string_view layer) const = 0;
  virtual void SetLayerPenColor(std::string_view layer, view::TColor color) = 0;
  virtual core::TCVector ViewSpaceMin() const = 0;
  virtual core::TCVector ViewSpaceMax() const = 0;
  virtual void SetViewSpaceMin(const core::TCVector& value) = 0;
  virtual void SetViewSpaceMax(const core::TCVector& value) = 0;
  virtual void SetDefaultStyles() = 0;
};

// The read-out colours of the machine control panel, in the order the
// settings dialog lists them.
enum class TPanelColor {
  XValue,
  YValue,
  ZValue,
  AValue,
  SpeedValue,
  FeedValue,
  SpeedValueBk,
  FeedValueBk,
  XValueBk,
  YValueBk,
  ZValueBk,
  AValueBk,
};
inline constexpr int kPanelColorCount = 12;

// The panel's colours as the settings dialog reads and writes them; the
// main window adapts the panel's state to it.
class PanelColors {
public:
  virtual ~PanelColors() = default;
  virtual view::TColor Color(TPanelColor which) const = 0;
  virtual void SetColor(TPanelColor which, view::TColor color) = 0;
};

}  // namespace nelvo::panels
