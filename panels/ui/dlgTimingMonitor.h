#pragma once

#include <QAction>
#include <QDialog>
#include <QStatusBar>
#include <qcustomplot.h>

namespace nelvo::panels {

// The planned feed over time of the loaded program. The main window clears
// it, adds one point per planned move and shows it.
class TdlgTimingMonitor : public QDialog {
  Q_OBJECT
public:
  explicit TdlgTimingMonitor(QWidget* parent = nullptr);

  void Clear();
  void AddPoint(double timeS, double feedMmPerMin);
  // Fits the axes to the points.
  void mnuViewTopClick();
  // The title and legend painter; nothing connects it to the plot.
  void XYPlotDrawEnd(QPainter& painter);
  void DrawLegendTable(QPainter& painter);

  QCustomPlot* XYPlot;
  QCPGraph* spVel;
  QStatusBar* StatusBar;
  QAction* mOnDrawEnd;

private:
  void XYPlotMouseUp(QMouseEvent* event);
  QLabel* mPanel0;
  QLabel* mPanel1;
};

}  // namespace nelvo::panels
