/*
 * Turns mouse events into selecting, panning, zooming and rotating, depending on the bits in
 * mFncState. A press stores the start point, each move applies the difference to the previous
 * event, and a release completes the frame and returns to select mode. MouseX and MouseY count
 * upwards from the bottom of the canvas, while the ZoomWindow fields keep the raw downward y
 * because the frame is drawn with them. Each handler has to store the Old position last, after the
 * steps that need the previous one.
 */
#include <cmath>

#include "platform/Rounding.h"
#include "view/Canvas.h"
#include "view/PixelMath.h"
#include "view/View3DCore.h"
#include "view/View3DHost.h"

namespace nelvo::view {

namespace {

constexpr double kZoomStep = 1.0 / 50;
constexpr float kZoomMin = 0.01f;
constexpr float kZoomMax = 1000.0f;
// Zooming to a frame has its own limit above kZoomMax, so a later ZoomMouse step brings a larger
// zoom back to 1000.
constexpr double kZoomWindowMax = 1000000;
constexpr int32_t kFrameMargin = 40;

}  // namespace

int TView3DCore::canvasBottom() {
  return mHost.canvas().clipRect().Bottom;
}

void TView3DCore::trackMouse(int X, int Y) {
  MouseX = X;
  // With a clip bottom of 600, a cursor at Y 100 is stored as 500.
  MouseY = canvasBottom() - Y;
}

void TView3DCore::raiseSelection(TGraphBase* obj) const {
  if (OnChangeSelectionCAD)
    OnChangeSelectionCAD(obj);
  if (OnChangeSelectionCAM)
    OnChangeSelectionCAM(obj);
}

void TView3DCore::MouseDown(int Button, int Shift, int X, int Y) {
  if (OnMouseDown)
    OnMouseDown(Button, Shift, X, Y);
  // The right button stops here without setting MouseLeftBtnDown, which is how MouseUp knows that
  // no frame was started.
  if (Button == mbRight)
    return;
  MouseLeftBtnDown = true;
  trackMouse(X, Y);
  MouseXStart = MouseX;
  MouseYStart = MouseY;
  if (mFncState & fncZoom) {
    ZoomWindowXStart = ZoomWindowXOld = X;
    ZoomWindowYStart = ZoomWindowYOld = Y;
    ZoomStart = mZoom;
    PanXStart = mXpan;
    PanYStart = mYpan;
  }
  if (mFncState & fncZoomWindow) {
    ZoomWindowXStart = ZoomWindowXOld = X;
    ZoomWindowYStart = ZoomWindowYOld = Y;
  }
  if (mFncState & fncSelect) {
    ZoomWindowXStart = ZoomWindowXOld = X;
    ZoomWindowYStart = ZoomWindowYOld = Y;
    // Deselecting has to come before the hit test, or it would drop the element just clicked. With
    // Shift held the earlier selection is kept.
    if (!(Shift & ssShift))
      DeselectAll();
    TGraphBase* hit = nullptr;
    if (SelectXY(MouseX, MouseY, hit))
      raiseSelection(hit);
    // DeselectAll and SelectXY both set this flag, so one repaint covers the two.
    if (mSelectionChanged) {
      Paint();
      mSelectionChanged = false;
    }
  }
  // The marked element belongs to its list and may have been freed since, so it is looked up
  // before it is passed on.
  if ((mFncState & fncMark) && mMarkobj && OnMarkObj && registered(mMarkobj))
    OnMarkObj(mMarkobj);
  MouseXOld = MouseX;
  MouseYOld = MouseY;
}

void TView3DCore::rotateByMouse() {
  // The two differences have opposite signs: a move from (100, 200) to (110, 205) passes -10 and
  // 5.
  mProjection3D.SetRotate(MouseX, MouseY, MouseXOld - MouseX, MouseY - MouseYOld);
  Changed();
  mChanged = true;
  Paint();
}

void TView3DCore::MouseMove(int Shift, int X, int Y) {
  if (OnMouseMove)
    OnMouseMove(Shift, X, Y);
  trackMouse(X, Y);
  // The middle button turns the camera in any mode.
  if (Shift & ssMiddle) {
    rotateByMouse();
    MouseXOld = MouseX;
    MouseYOld = MouseY;
    return;
  }
  const bool held = MouseLeftBtnDown;
  auto dragFrame = [&] {
    // The first call erases the old frame by drawing it again, the second draws the new one. The
    // old corner must be updated only afterwards, or the next erase would miss.
    DrawReversibleFrame(ZoomWindowXStart, ZoomWindowYStart, ZoomWindowXOld, ZoomWindowYOld);
    DrawReversibleFrame(ZoomWindowXStart, ZoomWindowYStart, X, Y);
    ZoomWindowXOld = X;
    ZoomWindowYOld = Y;
  };
  if ((mFncState & fncSelect) && held)
    dragFrame();
  if ((mFncState & fncPan) && held) {
    // The drawing follows the cursor.
    mXpan = SaturatedPixel(int64_t{mXpan} + (MouseXOld - MouseX));
    // A move from y 200 to 205 adds 5 here, while x from 100 to 110 takes 10 from mXpan. The sums
    // use 64 bits so they cannot overflow before they are saturated.
    mYpan = SaturatedPixel(int64_t{mYpan} - (MouseYOld - MouseY));
    Pan();
    mChanged = true;
    Paint();
  }
  if ((mFncState & fncZoom) && held) {
    ZoomMouse(MouseX, MouseY);
    Zoom();
    mChanged = true;
    Paint();
  }
  if ((mFncState & fncRotate) && held)
    rotateByMouse();
  if ((mFncState & fncZoomWindow) && held)
    dragFrame();
  if (mFncState & fncMark)
    MarkXY(MouseX, MouseY);
  if (mFncState & fncInfo)
    InfoXY(MouseX, MouseY);
  MouseXOld = MouseX;
  MouseYOld = MouseY;
}

void TView3DCore::MouseUp(int Button, int Shift, int X, int Y) {
  if (OnMouseUp)
    OnMouseUp(Button, Shift, X, Y);
  trackMouse(X, Y);
  // A frame exists only between a press and its release; a release
  // without a press (the right button) has none to erase.
  const bool pressed = MouseLeftBtnDown;
  MouseLeftBtnDown = false;
  if ((mFncState & fncSelect) && pressed) {
    DrawReversibleFrame(ZoomWindowXStart, ZoomWindowYStart, ZoomWindowXOld, ZoomWindowYOld);
    TGraphBase* last = nullptr;
    // The second corner is the last position stored by a press or a move, the one the frame was
    // drawn to, and not the point of release.
    if (SelectWindow(MouseXStart, MouseYStart, MouseXOld, MouseYOld, last)) {
      raiseSelection(last);
      Changed();
      Invalidate();
    }
  } else if ((mFncState & fncZoomWindow) && pressed) {
    DrawReversibleFrame(ZoomWindowXStart, ZoomWindowYStart, ZoomWindowXOld, ZoomWindowYOld);
    ZoomArray(ZoomWindowXStart, ZoomWindowYStart, ZoomWindowXOld, ZoomWindowYOld);
  }
  MouseXOld = MouseX;
  MouseYOld = MouseY;
  // The whole state is assigned, on a right button release too. SelectEnable then sets its bit and
  // the arrow, which the last call replaces with the default cursor.
  mFncState = fncOff;
  SelectEnable();
  SetCursor(crDefault);
}

void TView3DCore::ZoomMouse(int x, int /*y*/) {
  const int dx = x - MouseXStart;
  // Only the direction from the press point counts, not the distance. Each move event changes the
  // zoom by 2 percent, from 1.0 to 1.02 or 0.98, and a dx of 0 zooms out.
  if (dx > 0)
    mZoom = static_cast<float>(mZoom + mZoom * kZoomStep);
  else
    mZoom = static_cast<float>(mZoom - mZoom * kZoomStep);
  // The steps multiply, so a zoom that reached 0 could never grow again.
  if (mZoom < kZoomMin)
    mZoom = kZoomMin;
  if (mZoom > kZoomMax)
    mZoom = kZoomMax;
}

void TView3DCore::ZoomArray(int x1, int y1, int x2, int y2) {
  const double wdx = mWidth - kFrameMargin;
  const double wdy = mHeight - kFrameMargin;
  // The zoom grows by the ratio of the diagonals. A view of 840 by 640 leaves 800 by 600 and a
  // diagonal of 1000, so a frame of 60 by 80 magnifies ten times.
  const double wd = std::sqrt(wdx * wdx + wdy * wdy);
  // (x2, y2) the top-left corner, (x1, y1) the bottom-right one.
  if (x2 > x1)
    std::swap(x1, x2);
  if (y2 > y1)
    std::swap(y1, y2);
  const double d = std::hypot(static_cast<double>(x1) - x2, static_cast<double>(y1) - y2);
  // A click without a drag gives a frame of no size, which would divide by zero below.
  if (std::abs(d) < 1e-6)
    return;
  const double zoomNew = mZoom * wd / d;
  if (zoomNew > kZoomWindowMax)
    return;
  // Kept because mZoom is overwritten next, while the pan still needs the ratio of new to old.
  // With pan 50, x2 30 and a ratio of 10 the new mXpan is 800.
  const double zoomOld = mZoom;
  mZoom = static_cast<float>(zoomNew);
  mXpan = SaturatedPixel((static_cast<double>(mXpan) + x2) * zoomNew / zoomOld);
  mYpan = SaturatedPixel((static_cast<double>(mYpan) + y2) * zoomNew / zoomOld);
  ViewListAdd();
  Changed();
  Pan();
  Zoom();
  Invalidate();
}

void TView3DCore::DrawReversibleFrame(int x1, int y1, int x2, int y2) {
  TCanvas& canvas = mHost.canvas();
  const TPen saved = canvas.pen();
  // XOR with white inverts the pixels, so drawing the same frame twice restores them. The saved
  // pen is put back at the end so later drawing does not invert as well.
  canvas.setPen({clWhite, 1, TPenStyle::psSolid, TPenMode::pmXor});
  canvas.moveTo(x1, y1);
  canvas.lineTo(x2, y1);
  canvas.lineTo(x2, y2);
  canvas.lineTo(x1, y2);
  canvas.lineTo(x1, y1);
  canvas.setPen(saved);
}

}  // namespace nelvo::view
