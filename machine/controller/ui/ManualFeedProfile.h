#pragma once

#include <QWidget>

namespace nelvo::machine::ui {

// The picture beside the manual-feed edits: how a jog key moves an axis.
// Pressed, the speed rises with a1 up to vMax; released, it falls with a2
// down to the minimum speed v2, where the axis stops at once.
class TManualFeedProfile : public QWidget {
public:
  explicit TManualFeedProfile(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {240, 120}; }

protected:
  void paintEvent(QPaintEvent* event) override;
};

// The group "Feed parameters for manual feed" holding the picture.
QWidget* ManualFeedGroup(QWidget* parent, TManualFeedProfile*& image);

}  // namespace nelvo::machine::ui
