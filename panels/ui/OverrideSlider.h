#pragma once

class QProgressBar;
class QScrollBar;
class QWidget;

namespace nelvo::panels {

// The feed or speed override of a machine panel: a vertical slider of
// 0..1000 without page steps and, beside it, the disabled bar of the value
// reached, both of the given height.
struct TOverrideSlider {
  QScrollBar* slider;
  QProgressBar* bar;
};

TOverrideSlider MakeOverrideSlider(QWidget* parent, int x, int y, int height, int barMaximum);

}  // namespace nelvo::panels
