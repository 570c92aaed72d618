#pragma once

#include <qcustomplot.h>
#include <QAction>
#include <QDialog>
#include <QStatusBar>

namespace nelvo::panels {

// The planned feed over time of the loaded program. The main window clears
// it, adds one point per planned move and shows it.
class TdlgTimingMonitor : public QDialog {
  Q_OBJECT
public:
  explicit TdlgTimingMonitor(QWidget* parent = nullptr);

  // File > Exit: the window closes.
  void mnuExitClick();
  // Empties the series, pending points included.
  void Clear();
  // Draws the point at once while active; while inactive it only collects.
  void AddPoint(double timeS, double feedMmPerMin);
  bool Active() const { return mActive; }
  // Becoming active hands the collected points to the series in one go
  // (their time never decreases) and replots once.
  void SetActive(bool active);
  // Fits the axes to the points.
  void mnuViewTopClick();
  // The title and legend painter; nothing connects it to the plot.
  void XYPlotDrawEnd(QPainter& painter);
  void DrawLegendTable(QPainter& painter);

  QCustomPlot* XYPlot;
  QCPGraph* spVel;
  QStatusBar* StatusBar;
  QAction* mnuExit;
  QAction* mOnDrawEnd;

private:
  void XYPlotMouseUp(QMouseEvent* event);
  QLabel* mPanel0;
  QLabel* mPanel1;
  bool mActive = true;
  QVector<double> mPendingTime;
  QVector<double> mPendingFeed;
};

}  // namespace nelvo::panels
