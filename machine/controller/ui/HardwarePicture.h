#pragma once

#include <QWidget>

namespace nelvo::machine::ui {

// A line drawing of a piece of the hardware, for the service windows that
// show the operator what to look at.
class THardwarePicture : public QWidget {
public:
  enum class TKind {
    Board,    // the controller board
    Chip,     // its microcontroller
    Cable,    // the serial or USB cable
    Buttons,  // the board with its firmware-update and reset buttons
    Pendant,  // the hand-wheel pendant
  };

  explicit THardwarePicture(TKind kind, QWidget* parent = nullptr);

  TKind Kind() const { return mKind; }
  QSize sizeHint() const override { return {96, 72}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TKind mKind;
};

}  // namespace nelvo::machine::ui
