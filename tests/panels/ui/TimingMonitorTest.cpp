/*
 * Feeds points to the timing monitor and checks the plot by its data, its axis ranges and its
 * drawn pixels. Points go in either directly through the dialog or through
 * TTimingMonitorFeedSeries, which holds them back while inactive and hands them over when it
 * becomes active again. The mouse tests turn plot coordinates into pixels, so the axis ranges have
 * to be set before they run.
 */
#include <QTest>

#include "main/ui/TimingMonitorFeedSeries.h"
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

  // The pixel of the peak at 12.5 s and 1500 mm/min, used both for the colour check and for the
  // click.
  const QPoint at(static_cast<int>(std::lround(dlg.XYPlot->xAxis->coordToPixel(12.5))),
                  static_cast<int>(std::lround(dlg.XYPlot->yAxis->coordToPixel(1500))));
  // The feed line passes blue through its peak.
  const QImage plot = dlg.XYPlot->grab().toImage();
  int blue = 0;
  // Searches five by five pixels around the peak, because rounding and smoothing can move the line
  // slightly. The limit on red keeps the white background, which is also high in blue, from
  // counting.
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
  // The ranges are copied before the wheel turns, as the axes change in place.
  const QCPRange x = dlg.XYPlot->xAxis->range(), y = dlg.XYPlot->yAxis->range();
  const QCPRange x2 = dlg.XYPlot->xAxis2->range(), y2 = dlg.XYPlot->yAxis2->range();
  const QPointF centre = dlg.XYPlot->axisRect()->rect().center();
  // An angle of 120 is one notch of a usual wheel, here turned forward, which zooms in.
  QWheelEvent wheel(centre, dlg.XYPlot->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(dlg.XYPlot, &wheel);
  EXPECT_LT(dlg.XYPlot->xAxis->range().size(), x.size());
  EXPECT_LT(dlg.XYPlot->yAxis->range().size(), y.size());
  EXPECT_EQ(dlg.XYPlot->xAxis2->range(), x2);
  EXPECT_EQ(dlg.XYPlot->yAxis2->range(), y2);
  dlg.Clear();
  EXPECT_TRUE(dlg.spVel->data()->isEmpty());
}

// The speed profile fills the series inactive: nothing is drawn until it
// becomes active, then every point arrives at once with a single replot.
TEST_F(TimingMonitorTest, InactiveSeriesCollectsAndDrawsOnce) {
  TdlgTimingMonitor dlg;
  main::TTimingMonitorFeedSeries series(dlg);
  int replots = 0;
  QObject::connect(dlg.XYPlot, &QCustomPlot::afterReplot, [&replots] { ++replots; });
  series.Clear();
  series.AddPoint(0, 0);
  series.SetActive(false);
  EXPECT_FALSE(dlg.Active());
  // Drawing caused by the steps above must not count.
  replots = 0;
  for (int i = 1; i <= 1000; ++i) {
    series.AddPoint(i * 0.01, (i % 100) * 10.0);
  }
  // Only the point added while the series was active is in the graph so far.
  EXPECT_EQ(dlg.spVel->data()->size(), 1);
  EXPECT_EQ(replots, 0);
  series.SetActive(true);
  EXPECT_EQ(replots, 1);
  // The first point and the 1000 held back make 1001. The last has the key 1000 * 0.01 = 10, and
  // index 150 holds i = 150, whose value is (150 % 100) * 10 = 500.
  ASSERT_EQ(dlg.spVel->data()->size(), 1001);
  EXPECT_DOUBLE_EQ((dlg.spVel->data()->constEnd() - 1)->key, 10.0);
  EXPECT_DOUBLE_EQ((dlg.spVel->data()->constBegin() + 150)->value, 500.0);

  // Points pending when the series is cleared are gone with it.
  series.SetActive(false);
  series.AddPoint(11, 5);
  series.Clear();
  series.SetActive(true);
  EXPECT_TRUE(dlg.spVel->data()->isEmpty());
}

}  // namespace
}  // namespace nelvo::panels
