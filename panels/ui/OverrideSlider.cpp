/*
 * Builds a slider and its bar side by side; the parent widget owns and deletes both.
 */
#include "panels/ui/OverrideSlider.h"

#include <QProgressBar>
#include <QScrollBar>

namespace nelvo::panels {

TOverrideSlider MakeOverrideSlider(QWidget* parent, int x, int y, int height, int barMaximum) {
  auto* slider = new QScrollBar(Qt::Vertical, parent);
  slider->setGeometry(x, y, 18, height);
  slider->setRange(0, 1000);
  slider->setPageStep(0);
  auto* bar = new QProgressBar(parent);
  bar->setOrientation(Qt::Vertical);
  // The slider is 18 wide, so x + 22 leaves a gap of 4.
  bar->setGeometry(x + 22, y, 12, height);
  bar->setTextVisible(false);
  bar->setEnabled(false);
  bar->setRange(0, barMaximum);
  return {slider, bar};
}

}  // namespace nelvo::panels
