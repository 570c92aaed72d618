#include <QTest>

#include "panels/ui/dlgTimingMonitor.h"
#include "tests/panels/ui/DialogTestBase.h"

namespace nelvo::panels {
namespace {

using TimingMonitorTest = DialogTest;

TEST_F(TimingMonitorTest, ShowsTheFeedAndReadsThePointUnderTheMouse) {
  TdlgTimingMonitor dlg;
  EXPECT_EQ(dlg.XYPlot->yAxis->label(), "Feed [mm/min]");
  EXPECT_EQ(dlg.XYPlot->xAxis->label(), "time [s]");
  dlg.AddPoint(0, 0);
  dlg.AddPoint(5, 1200);
  dlg.AddPoint(12.5, 1500);
  dlg.AddPoint(20, 600);
  dlg.AddPoint(30, 0);
  dlg.mnuViewTopClick();
  const QImage shot = Screenshot(dlg, "dlgTimingMonitor.png");
  EXPECT_EQ(dlg.size(), QSize(816, 608));

  const QPoint at(static_cast<int>(std::lround(dlg.XYPlot->xAxis->coordToPixel(12.5))),
                  static_cast<int>(std::lround(dlg.XYPlot->yAxis->coordToPixel(1500))));
  // The feed line passes blue through its peak.
  const QImage plot = dlg.XYPlot->grab().toImage();
  int blue = 0;
  for (int dx = -2; dx <= 2; ++dx) {
    for (int dy = -2; dy <= 2; ++dy) {
      const QColor c = plot.pixelColor(at + QPoint(dx, dy));
      blue += c.blue() > 200 && c.red() < 160 ? 1 : 0;
    }
  }
  EXPECT_GT(blue, 0);
  QTest::mouseRelease(dlg.XYPlot, Qt::LeftButton, Qt::NoModifier, at);
  const auto* panel = dlg.StatusBar->findChildren<QLabel*>().at(0);
  EXPECT_EQ(panel->text(), " X=12.5  Y=1500.0");
}

TEST_F(TimingMonitorTest, WheelZoomsTimeAndFeedOnly) {
  TdlgTimingMonitor dlg;
  dlg.AddPoint(0, 0);
  dlg.AddPoint(30, 1500);
  dlg.mnuViewTopClick();
  dlg.show();
  Settle();
  const QCPRange x = dlg.XYPlot->xAxis->range(), y = dlg.XYPlot->yAxis->range();
  const QCPRange x2 = dlg.XYPlot->xAxis2->range(), y2 = dlg.XYPlot->yAxis2->range();
  const QPointF centre = dlg.XYPlot->axisRect()->rect().center();
  QWheelEvent wheel(centre, dlg.XYPlot->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(dlg.XYPlot, &wheel);
  EXPECT_LT(dlg.XYPlot->xAxis->range().size(), x.size());
  EXPECT_LT(dlg.XYPlot->yAxis->range().size(), y.size());
  EXPECT_EQ(dlg.XYPlot->xAxis2->range(), x2);
  EXPECT_EQ(dlg.XYPlot->yAxis2->range(), y2);
  dlg.Clear();
  EXPECT_TRUE(dlg.spVel->data()->isEmpty());
}

}  // namespace
}  // namespace nelvo::panels
