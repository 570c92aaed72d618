/*
 * Lets code that knows only PanelColors read and write a panel's colours by a TPanelColor value,
 * passing each request to the matching accessor. Being a template, it needs only the accessor
 * names from the panel, not a common base class. It keeps no colours itself, so a read gives the
 * panel's present value and a write takes effect through the panel's own setter.
 */
#pragma once

#include "panels/ViewSettings.h"

namespace nelvo::panels {

// The settings dialog's view of a panel's twelve read-out colours, over the
// panel's state (TMachineControlState) or its window
// (TMachineControlDisplay), which offer the same accessors.
template <class Panel>
class TPanelColorsOf : public PanelColors {
public:
  explicit TPanelColorsOf(Panel& panel) : mPanel(panel) {}

  view::TColor Color(TPanelColor which) const override {
    switch (which) {
      case TPanelColor::XValue: return mPanel.XValueColor();
      case TPanelColor::YValue: return mPanel.YValueColor();
      case TPanelColor::ZValue: return mPanel.ZValueColor();
      case TPanelColor::AValue: return mPanel.AValueColor();
      case TPanelColor::SpeedValue: return mPanel.LblSpeedColor();
      case TPanelColor::FeedValue: return mPanel.LblFeedColor();
      case TPanelColor::SpeedValueBk: return mPanel.LblSpeedBkColor();
      case TPanelColor::FeedValueBk: return mPanel.LblFeedBkColor();
      case TPanelColor::XValueBk: return mPanel.XValueBkColor();
      case TPanelColor::YValueBk: return mPanel.YValueBkColor();
      case TPanelColor::ZValueBk: return mPanel.ZValueBkColor();
      case TPanelColor::AValueBk: return mPanel.AValueBkColor();
    }
    // Reached only by a value outside the twelve cases, which reads as colour 0.
    return 0;
  }

  // A value outside the twelve cases changes nothing. A new enumerator needs a case both here and
  // in Color.
  void SetColor(TPanelColor which, view::TColor c) override {
    switch (which) {
      case TPanelColor::XValue: mPanel.SetXValueColor(c); break;
      case TPanelColor::YValue: mPanel.SetYValueColor(c); break;
      case TPanelColor::ZValue: mPanel.SetZValueColor(c); break;
      case TPanelColor::AValue: mPanel.SetAValueColor(c); break;
      case TPanelColor::SpeedValue: mPanel.SetLblSpeedColor(c); break;
      case TPanelColor::FeedValue: mPanel.SetLblFeedColor(c); break;
      case TPanelColor::SpeedValueBk: mPanel.SetLblSpeedBkColor(c); break;
      case TPanelColor::FeedValueBk: mPanel.SetLblFeedBkColor(c); break;
      case TPanelColor::XValueBk: mPanel.SetXValueBkColor(c); break;
      case TPanelColor::YValueBk: mPanel.SetYValueBkColor(c); break;
      case TPanelColor::ZValueBk: mPanel.SetZValueBkColor(c); break;
      case TPanelColor::AValueBk: mPanel.SetAValueBkColor(c); break;
    }
  }

private:
  // Not owned; the panel must outlive this object.
  Panel& mPanel;
};

}  // namespace nelvo::panels
