#pragma once

#include <QLabel>
#include <functional>

namespace nelvo::panels {

// A label that acts on a click (or a double click) and colours its text
// purple while the mouse is over it, blue after it leaves.
class TLinkLabel : public QLabel {
  Q_OBJECT
public:
  explicit TLinkLabel(const QString& text, QWidget* parent = nullptr, bool hoverColours = true);

  std::function<void()> OnClick;
  std::function<void()> OnDoubleClick;
  void SetTextColour(const QColor& colour);

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  bool mHoverColours;
};

}  // namespace nelvo::panels
