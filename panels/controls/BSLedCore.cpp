/*
 * Holds the lamp's state and notifies its window when that state changes. Setters go through Store
 * or compare for themselves, and then Changed asks for a repaint before raising onChange. Nothing
 * is drawn here.
 */
#include "panels/controls/BSLedCore.h"

namespace nelvo::panels {

template <typename T>
void TBSLedCore::Store(T& field, T value) {
  if (field == value)
    return;
  field = value;
  Changed();
}

void TBSLedCore::Changed() {
  if (onInvalidate)
    onInvalidate();
  if (onChange)
    onChange();
}

void TBSLedCore::SetBackColor(view::TColor value) {
  Store(FBackColor, value);
}
void TBSLedCore::SetColor(view::TColor value) {
  Store(FColor, value);
}
void TBSLedCore::SetBorderWidth(int value) {
  // Clamped before the comparison, so -5 on a zero width counts as no change.
  Store(FBorderWidth, value < 0 ? 0 : value);
}
void TBSLedCore::SetLight(bool value) {
  Store(FOn, value);
}

void TBSLedCore::SetBorderStyle(TLedBorderStyle value) {
  if (value == FBorderStyle)
    return;
  FBorderStyle = value;
  // The status-bar look wants a 2-pixel ring; the others return to none.
  if (value == TLedBorderStyle::bsStatusControl && FBorderWidth == 0)
    FBorderWidth = 2;
  else if (FBorderWidth == 2)
    FBorderWidth = 0;
  Changed();
}

void TBSLedCore::SetCtl3D(bool value) {
  // Passing false under bsStatusControl changes nothing, since Ctl3D() is already false there.
  if (value == Ctl3D())
    return;
  FBorderStyle = value ? TLedBorderStyle::bsCtl3D : TLedBorderStyle::bsFlat;
  Changed();
}

view::TRect TBSLedCore::DiscBox(int width, int height) const {
  // Width 0 still takes one pixel for the ring line: the inset is 2, so a 20 x 20 box gives 2, 2,
  // 18, 18.
  const int inset = (FBorderWidth == 0 ? 1 : FBorderWidth) + 1;
  return {inset, inset, width - inset, height - inset};
}

}  // namespace nelvo::panels
