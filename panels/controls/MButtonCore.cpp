/*
 * Follows the mouse over a button and flips its state with each click. fPressed remembers a left
 * press until its release, fButtonDown says whether the button looks sunken now, and fAfterDouble
 * makes the release after a double click count for nothing. The setters repaint only when the
 * value changes.
 */
#include "panels/controls/MButtonCore.h"

namespace nelvo::panels {

template <typename T>
void TMButtonCore::Store(T& field, T value) {
  if (field == value)
    return;
  field = value;
  Repaint();
}

void TMButtonCore::Repaint() {
  if (onRepaint)
    onRepaint();
}

void TMButtonCore::SetState(bool value) {
  Store(fState, value);
}
void TMButtonCore::SetTrueColor(view::TColor value) {
  Store(fTrueColor, value);
}
void TMButtonCore::SetFalseColor(view::TColor value) {
  Store(fFalseColor, value);
}
void TMButtonCore::SetPosition(TLocation value) {
  Store(fPosition, value);
}
void TMButtonCore::SetLedRadius(uint16_t value) {
  Store(fLedRadius, value);
}
void TMButtonCore::SetFromBorder(uint16_t value) {
  Store(fFromBorder, value);
}

view::TRect TMButtonCore::LedBox(const view::TRect& face) const {
  const int from = fFromBorder;
  // The radius serves as the side of the box: 10 with border 5 in the face {2, 2, 98, 48} gives
  // {7, 7, 17, 17} at the top left.
  const int d = fLedRadius + fFromBorder;
  switch (fPosition) {
    case TLocation::poTopLeft:
      return {face.Left + from, face.Top + from, face.Left + d, face.Top + d};
    case TLocation::poTopRight:
      return {face.Right - d, face.Top + from, face.Right - from, face.Top + d};
    case TLocation::poBottonRight:
      return {face.Right - d, face.Bottom - d, face.Right - from, face.Bottom - from};
    case TLocation::poBottomLeft:
      break;
  }
  return {face.Left + from, face.Bottom - d, face.Left + d, face.Bottom - from};
}

void TMButtonCore::MouseDown(bool left, bool enabled) {
  if (!left || !enabled)
    return;
  fPressed = true;
  fButtonDown = true;
  Repaint();
}

void TMButtonCore::MouseMove(bool leftOnly, int x, int y, int width, int height) {
  if (!leftOnly || !fPressed)
    return;
  const bool inside = x >= 0 && x < width && y >= 0 && y < height;
  // fPressed outlasts leaving the button, so coming back sinks it again.
  if (inside != fButtonDown) {
    fButtonDown = inside;
    Repaint();
  }
}

void TMButtonCore::MouseUp(bool left, bool inside, bool enabled) {
  // Worked out before the flags it reads are cleared.
  const bool clicks = left && inside && enabled && fPressed && !fAfterDouble;
  if (left) {
    fPressed = false;
    fAfterDouble = false;
  }
  fButtonDown = false;
  // The raised button is painted before the click handler runs.
  Repaint();
  if (clicks)
    Click();
}

void TMButtonCore::DoubleClick(bool enabled) {
  fAfterDouble = true;
  if (!enabled)
    return;
  fPressed = true;
  fButtonDown = true;
  // Starting from false, the first release gives true, this gives false and the last release
  // leaves it so.
  SetState(!fState);
  if (onDblClick)
    onDblClick();
}

void TMButtonCore::Click() {
  // Flipped first, so onClick sees the new State.
  SetState(!fState);
  if (onClick)
    onClick();
}

}  // namespace nelvo::panels
