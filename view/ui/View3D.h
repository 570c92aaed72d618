#pragma once

#include <QWidget>
#include <memory>

#include "view/View3DCore.h"
#include "view/View3DHost.h"
#include "view/ui/QPainterCanvas.h"

class QKeyEvent;

namespace nelvo::view {

// The 3D view as a control: hosts the headless core, draws it through a
// back buffer and hands it the mouse. It takes no keys itself; the main
// window forwards its own with forwardKey, and the right button opens
// nothing.
class TView3D : public QWidget, public TView3DHost {
public:
  explicit TView3D(QWidget* parent = nullptr);
  ~TView3D() override;

  TView3DCore& core() { return *mCore; }
  const TView3DCore& core() const { return *mCore; }
  // The back buffer as the last paint left it.
  const QImage& buffer() { return mCanvas.image(); }

  TCanvas& canvas() override;
  void requestRepaint() override;
  void setScreenCursor(int cursor) override;
  void setControlCursor(int cursor) override;

  // The Qt cursor shape for a cursor number of the view.
  static Qt::CursorShape cursorShape(int cursor);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  QPainterCanvas mCanvas;
  std::unique_ptr<TView3DCore> mCore;
  bool mNeedPaint = true;
  bool mInPaintEvent = false;
  bool mOverrideCursor = false;
};

// Hands a key event to the view's key handlers, mapped to its key codes.
// Auto-repeated releases are dropped (they would end a mode the key still
// holds). True when the view consumed the key.
bool forwardKey(TView3DCore& core, const QKeyEvent& event);

}  // namespace nelvo::view
