#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <vector>

namespace nelvo::machine {

// Two line series over a common time axis, each scaled to the plot's
// height on its own: enough for a developer to see a profile's shape.
class TXYPlot : public QWidget {
public:
  struct Series {
    QColor color;
    std::vector<QPointF> points;
  };

  explicit TXYPlot(QWidget* parent = nullptr);

  Series sp_Velocity{QColor(200, 0, 0), {}};
  Series sp_Position{QColor(0, 0, 200), {}};
  void Clear();

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace nelvo::machine
