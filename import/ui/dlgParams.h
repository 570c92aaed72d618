#pragma once

#include <QDialog>
#include <QWidget>

namespace nelvo::import {

// The drawing that explains the parameters of the G81 drilling command: a
// side view of the work piece on the table with the drill, the Z offset,
// zDown (Z) and zUp (B), and a top view with the offsets, the distance to
// a hole and the work-piece zero point.
class TParameterPicture : public QWidget {
  Q_OBJECT
public:
  static constexpr int cWidth = 562;
  static constexpr int cHeight = 528;

  explicit TParameterPicture(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

// "Parameter information": the parameter picture in a window of its own.
class TdlgParams : public QDialog {
  Q_OBJECT
public:
  explicit TdlgParams(QWidget* parent = nullptr);
};

}  // namespace nelvo::import
