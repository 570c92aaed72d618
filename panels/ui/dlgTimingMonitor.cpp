/*
 * Plots feed against time and collects points in two ways. While the window is active, AddPoint
 * feeds the graph directly; while it is inactive, points wait in two vectors until SetActive
 * merges them into the graph and replots. Clear empties both stores but leaves the active flag
 * alone. A mouse release writes the axis coordinates to the status bar, and a separate pair of
 * methods paints a title and a legend table on a given painter.
 */
#include "panels/ui/dlgTimingMonitor.h"

#include <QMenuBar>
#include <QVBoxLayout>

#include "panels/LegendBox.h"
#include "panels/ui/DialogTr.h"
#include "platform/Format.h"
#include "platform/FormatFloat.h"

namespace nelvo::panels {

namespace {

// Axis labels in the plot's "###0.##" form.
class PatternTicker : public QCPAxisTicker {
protected:
  // The locale offered by the plot is ignored, so the decimal separator stays a dot everywhere.
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    return QString::fromStdString(platform::FormatFloat("###0.##", tick, '.'));
  }
};

// Fills the menu bar and hands two actions back through the reference parameters: the constructor
// connects exit, and XYPlotDrawEnd reads the check mark of onDrawEnd.
void AddMenus(QMenuBar* bar, QAction*& exit, QAction*& onDrawEnd) {
  const auto item = [](QMenu* menu, const char* text, const char* hint, const char* keys = nullptr,
                       bool checked = false) {
    QAction* a = menu->addAction(DTr(text));
    a->setStatusTip(DTr(hint));
    if (keys != nullptr) {
      a->setShortcut(QKeySequence(keys));
    }
    // An entry passed as checked also becomes checkable; the others stay plain commands.
    if (checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    return a;
  };
  QMenu* file = bar->addMenu(DTr("&File"));
  item(file, "Print...", "Print the plot");
  exit = item(file, "E&xit", "Close the window");
  QMenu* copy = bar->addMenu(DTr("&Copy"));
  item(copy, "Plot as DIB", "Copy the plot as bitmap");
  item(copy, "Plot as EMF", "Copy the plot as metafile");
  QMenu* view = bar->addMenu(DTr("&View"));
  item(view, "Set axis limits...", "Set the axis limits");
  item(view, "Axis properties...", "Edit the axis properties");
  item(view, "Show points", "Show/Hide points", "F2", true);
  item(view, "Show lines", "Show/Hide lines", "F3", true);
  item(view, "Custom draw point", "Draw points by handler", "F4");
  item(view, "Change border", "Change the plot border", "F6");
  item(view, "BufferedDisplay", "Enable/Disable buffered display", nullptr, true);
  onDrawEnd = item(view, "OnDrawEnd", "Enable/Disable OnDrawEnd handler  (draw Title & Legend)",
                   nullptr, true);
  item(view, "OnFieldDraw", "Enable/Disable OnFieldDraw handler", nullptr, true);
  QMenu* zoom = bar->addMenu(DTr("Zoom"));
  // The group makes the zoom modes exclusive, so checking one unchecks the previous one.
  auto* group = new QActionGroup(zoom);
  for (const char* text : {"None", "Horizontal", "Vertical", "Both"}) {
    QAction* a = item(zoom, text, "Zoom mode");
    a->setCheckable(true);
    // Comparing through string_view compares the characters; two const char pointers would compare
    // addresses.
    a->setChecked(std::string_view(text) == "Both");
    group->addAction(a);
  }
  QMenu* demo = bar->addMenu(DTr("&Demo"));
  item(demo, "Scrolling Record", "Scrolling record demo");
  item(demo, "QuickAdd Record", "Quick add demo");
  item(demo, "Abort", "Abort the demo", "Ctrl+A");
  item(bar->addMenu("?"), "About", "About the plot");
}

}  // namespace

// spVel is created from XYPlot in the initialiser list. Members initialise in declaration order,
// so XYPlot must stay declared before spVel in the class.
TdlgTimingMonitor::TdlgTimingMonitor(QWidget* parent)
    : QDialog(parent),
      XYPlot(new QCustomPlot(this)),
      spVel(XYPlot->addGraph()),
      StatusBar(new QStatusBar(this)),
      mnuExit(nullptr),
      mOnDrawEnd(nullptr),
      mPanel0(new QLabel(this)),
      mPanel1(new QLabel(this)) {
  setWindowTitle(DTr("Timing analyzer"));
  resize(816, 608);
  auto* menu = new QMenuBar(this);
  AddMenus(menu, mnuExit, mOnDrawEnd);
  connect(mnuExit, &QAction::triggered, this, [this] { mnuExitClick(); });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Handing the bar to the layout reserves room for it above the plot.
  column->setMenuBar(menu);
  column->addWidget(XYPlot, 1);
  column->addWidget(StatusBar);
  mPanel0->setFixedWidth(120);
  mPanel1->setFixedWidth(50);
  StatusBar->addWidget(mPanel0);
  StatusBar->addWidget(mPanel1);

  XYPlot->setBackground(Qt::white);
  XYPlot->xAxis->setLabel(DTr("time [s]"));
  XYPlot->yAxis->setLabel(DTr("Feed [mm/min]"));
  for (QCPAxis* axis : {XYPlot->xAxis, XYPlot->yAxis, XYPlot->xAxis2, XYPlot->yAxis2}) {
    axis->setTicker(QSharedPointer<QCPAxisTicker>(new PatternTicker));
    axis->setPadding(4);
  }
  XYPlot->xAxis->grid()->setVisible(true);
  XYPlot->yAxis->grid()->setVisible(true);
  // The top and right axes only complete the frame: they are visible but carry no labels and no
  // grid.
  XYPlot->xAxis2->setVisible(true);
  XYPlot->yAxis2->setVisible(true);
  XYPlot->xAxis2->setTickLabels(false);
  XYPlot->yAxis2->setTickLabels(false);
  XYPlot->xAxis2->grid()->setVisible(false);
  XYPlot->yAxis2->grid()->setVisible(false);
  spVel->setName(DTr("Feed"));
  spVel->setPen(QPen(Qt::blue));
  spVel->setScatterStyle(QCPScatterStyle::ssNone);
  // Only time and feed zoom and drag; the frame axes stay.
  XYPlot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  XYPlot->axisRect()->setRangeZoomAxes(XYPlot->xAxis, XYPlot->yAxis);
  XYPlot->axisRect()->setRangeDragAxes(XYPlot->xAxis, XYPlot->yAxis);
  connect(XYPlot, &QCustomPlot::mouseRelease, this,
          [this](QMouseEvent* event) { XYPlotMouseUp(event); });
}

void TdlgTimingMonitor::mnuExitClick() {
  // A close, not a hide: were it the last window, the program ends with it.
  close();
}

void TdlgTimingMonitor::Clear() {
  mPendingTime.clear();
  mPendingFeed.clear();
  // The graph's data container is emptied in place, so spVel itself with its name and pen stays
  // valid.
  spVel->data()->clear();
  XYPlot->replot();
}

void TdlgTimingMonitor::AddPoint(double timeS, double feedMmPerMin) {
  if (mActive) {
    // addData only stores the point; it appears with the plot's next replot.
    spVel->addData(timeS, feedMmPerMin);
    return;
  }
  // The two vectors run in parallel: entry i of both makes one point, so they must be filled and
  // cleared together.
  mPendingTime.push_back(timeS);
  mPendingFeed.push_back(feedMmPerMin);
}

void TdlgTimingMonitor::SetActive(bool active) {
  // Repeating the current state does nothing, not even a replot.
  if (active == mActive) {
    return;
  }
  mActive = active;
  if (!active) {
    return;
  }
  // setData replaces the whole series, so the points already drawn are copied first and the
  // pending ones appended. With 3 drawn and 2 pending points, setData receives 5.
  QVector<double> time;
  QVector<double> feed;
  time.reserve(spVel->data()->size() + mPendingTime.size());
  feed.reserve(time.capacity());
  for (auto it = spVel->data()->constBegin(); it != spVel->data()->constEnd(); ++it) {
    time.push_back(it->key);
    feed.push_back(it->value);
  }
  time.append(mPendingTime);
  feed.append(mPendingFeed);
  mPendingTime.clear();
  mPendingFeed.clear();
  // The true says the keys are already sorted, which skips the sort. It holds only if the first
  // pending time is not below the last drawn one.
  spVel->setData(time, feed, true);
  XYPlot->replot();
}

void TdlgTimingMonitor::mnuViewTopClick() {
  XYPlot->rescaleAxes();
  // rescaleAxes changes only the axis ranges; the replot makes them visible.
  XYPlot->replot();
}

void TdlgTimingMonitor::XYPlotMouseUp(QMouseEvent* event) {
  // A release outside the axis rectangle is converted as well and gives values beyond the visible
  // range.
  const double x = XYPlot->xAxis->pixelToCoord(event->position().x());
  const double y = XYPlot->yAxis->pixelToCoord(event->position().y());
  mPanel0->setText(QString::fromStdString(platform::Format(" X=%3.1f  Y=%3.1f", {x, y}, '.')));
}

void TdlgTimingMonitor::XYPlotDrawEnd(QPainter& painter) {
  // The menu entry switches title and legend together, since this return also skips
  // DrawLegendTable.
  if (!mOnDrawEnd->isChecked()) {
    return;
  }
  QFont font = XYPlot->font();
  font.setBold(true);
  font.setPointSize(10);
  painter.save();
  painter.setFont(font);
  painter.setPen(QColor(0, 0, 0x80));
  painter.setBrush(Qt::NoBrush);
  const QString title = "NELVO Timin analyzer";
  const QFontMetrics metrics(font);
  const int top = XYPlot->axisRect()->top();
  // drawText expects the baseline, so the ascent is added to the centred top edge. With an axis
  // rectangle starting at 40, a text height of 16 and an ascent of 13, the baseline is 12 + 13 =
  // 25.
  painter.drawText((XYPlot->width() - metrics.horizontalAdvance(title)) / 2,
                   (top - metrics.height()) / 2 + metrics.ascent(), title);
  // Restored first, so the bold font and the navy pen do not reach the legend.
  painter.restore();
  DrawLegendTable(painter);
}

void TdlgTimingMonitor::DrawLegendTable(QPainter& painter) {
  painter.save();
  painter.setFont(XYPlot->font());
  const QFontMetrics metrics(XYPlot->font());
  // The first pass measures the visible graphs only, because the box size depends on the widest
  // name and the number of rows.
  int widest = 0;
  int count = 0;
  for (int i = 0; i < XYPlot->graphCount(); ++i) {
    if (XYPlot->graph(i)->visible()) {
      widest = std::max(widest, metrics.horizontalAdvance(XYPlot->graph(i)->name()));
      ++count;
    }
  }
  // QRect's right and bottom are the last pixels inside it. The box and marker below are rebuilt
  // from two corner points, which keeps the same inclusive convention.
  const QRect field = XYPlot->axisRect()->rect();
  const auto legend = LegendBox({field.left(), field.top(), field.right(), field.bottom()}, widest,
                                count, metrics.height());
  // Without a box nothing is drawn, but the restore at the end still runs to balance the save.
  if (legend) {
    const TLegendRect& b = legend->Box;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRect(QPoint(b.Left, b.Top), QPoint(b.Right, b.Bottom)));
    QRect marker(QPoint(legend->FirstMarker.Left, legend->FirstMarker.Top),
                 QPoint(legend->FirstMarker.Right, legend->FirstMarker.Bottom));
    for (int i = 0; i < XYPlot->graphCount(); ++i) {
      QCPGraph* series = XYPlot->graph(i);
      // Hidden graphs are skipped without moving the marker, so they leave no gap. The test must
      // match the one in the counting pass, or the rows would not fit the box.
      if (!series->visible()) {
        continue;
      }
      // The sample line takes the graph's own pen; the name beside it is then written in black.
      painter.setPen(series->pen());
      painter.drawLine(marker.left(), marker.center().y(), marker.right(), marker.center().y());
      painter.setBrush(Qt::NoBrush);
      painter.setPen(Qt::black);
      painter.drawText(marker.right() + 2, marker.top() + metrics.ascent(), series->name());
      // Moves on by one row per drawn graph: with a RowHeight of 16, a marker at 50 is followed by
      // one at 66.
      marker.translate(0, legend->RowHeight);
    }
  }
  painter.restore();
}

}  // namespace nelvo::panels
