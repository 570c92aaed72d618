/*
 * Holds the interaction mode of the view as bits in mFncState, which the mouse handlers test to
 * decide what a drag or a move does. The enable and disable methods change these bits together
 * with the cursor, most of them through setMode. Key presses enter a mode or toggle a display
 * flag, and a key release leaves the mode and falls back to selecting. The shortcut codes can be
 * set to zero and restored as a group.
 */
#include "view/GraphBase.h"
#include "view/View3DCore.h"
#include "view/View3DHost.h"
#include "view/View3DList.h"

namespace nelvo::view {

namespace {

// A key matching code is consumed (becomes 0); code 0 stands for no key.
bool takeKey(uint16_t& key, uint16_t code) {
  // Shortcuts that are switched off hold 0, so without the zero test each of them would match a
  // key that was already consumed.
  if (key == 0 || key != code)
    return false;
  key = 0;
  return true;
}

}  // namespace

void TView3DCore::SetCursor(int aCursor) {
  mHost.setScreenCursor(aCursor);
}

void TView3DCore::setMode(uint16_t set, uint16_t clear, int cursor) {
  // The clear mask is applied first, so a bit present in both masks ends up set. State 0101 with
  // clear 0100 and set 0010 gives 0011.
  mFncState = static_cast<uint16_t>((mFncState & ~clear) | set);
  SetCursor(cursor);
}

void TView3DCore::clearMode(uint16_t clear, int cursor) {
  setMode(0, clear, cursor);
}

void TView3DCore::clearMarkBits() {
  forEachElement([](TView3DList&, TGraphBase& e) { e.SetState(sfMarkBits, false); });
}

void TView3DCore::PanEnable() {
  setMode(fncPan, fncPanNot, crHandPoint);
}

void TView3DCore::ZoomEnable() {
  setMode(fncZoom, fncZoomNot, crSizeNESW);
}

void TView3DCore::RotateEnable() {
  setMode(fncRotate, fncRotateNot, crSizeAll);
  // Replaces any OnMarkObj handler set before, and RotateDisable does not put the old one back.
  OnMarkObj = [this](TGraphBase* obj) { OnMarkObjDummy(obj); };
}

void TView3DCore::ZoomWindowEnable() {
  setMode(fncZoomWindow, fncZoomWindowNot, crDrag);
}

void TView3DCore::SelectEnable() {
  setMode(fncSelect, fncSelectNot, crArrow);
}

void TView3DCore::InfoEnable() {
  setMode(fncInfo, fncInfoNot, crHelp);
}

void TView3DCore::MarkEnable() {
  // Adds its bit without clearing others, so marking can run beside another mode. It changes the
  // cursor of the control, not that of the screen.
  mFncState |= fncMark;
  mHost.setControlCursor(crArrow);
}

void TView3DCore::PanDisable() {
  clearMode(fncPan, crArrow);
}

void TView3DCore::ZoomDisable() {
  clearMode(fncZoom, crArrow);
}

void TView3DCore::RotateDisable() {
  clearMode(fncRotate, crArrow);
}

void TView3DCore::ZoomWindowDisable() {
  clearMode(fncZoomWindow, crArrow);
}

void TView3DCore::SelectDisable() {
  clearMode(fncSelect, crArrow);
}

void TView3DCore::InfoDisable() {
  clearMode(fncInfo, crArrow);
  // Elements may still carry mark bits when the mode ends, so they are cleared in all lists.
  clearMarkBits();
}

void TView3DCore::MarkDisable() {
  mFncState = static_cast<uint16_t>(mFncState & ~fncMark);
  mHost.setControlCursor(crCross);
  clearMarkBits();
}

// ------------------------------------------------------------ keys

void TView3DCore::OnKeyDown(uint16_t& Key, int /*Shift*/) {
  // In table order; a consumed key is 0 and matches nothing after it, and a
  // key code of 0 stands for no key at all.
  auto take = [&Key](uint16_t code) { return takeKey(Key, code); };
  // The key is taken before the handler is tested, so it is consumed even when OnDeleteProcess is
  // not set.
  if (take(ShortCutDeleteProcess) && OnDeleteProcess)
    OnDeleteProcess();
  if (take(ShortCutZoomAll))
    ZoomAll();
  if (take(ShortCutPan))
    PanEnable();
  if (take(ShortCutZoom))
    ZoomEnable();
  if (take(ShortCutRotate))
    RotateEnable();
  if (take(ShortCutZoomWindow))
    ZoomWindowEnable();
  // The toggles show at the next repaint.
  if (take(ShortCutCoord))
    mAxis = !mAxis;
  if (take(ShortCutRuler))
    mRuler = !mRuler;
  if (take(ShortCutGrid))
    mGrid = !mGrid;
}

void TView3DCore::OnKeyUp(uint16_t& Key, int /*Shift*/) {
  auto take = [&Key](uint16_t code) { return takeKey(Key, code); };
  // The mode bit is cleared before the closing SelectEnable, which then sets the select bit and
  // the arrow cursor.
  if (take(ShortCutPan))
    PanDisable();
  if (take(ShortCutZoom))
    ZoomDisable();
  if (take(ShortCutRotate))
    RotateDisable();
  if (take(ShortCutZoomWindow))
    ZoomWindowDisable();
  // Any release, of whatever key, returns to select mode.
  SelectEnable();
}

void TView3DCore::DisableShortCuts() {
  // The order here must match the indexes in EnableShortCuts. Calls have to alternate, since a
  // second disable would save zeros over the stored codes. ShortCutDeleteProcess is not in the
  // group and stays active.
  mShortCutValues = {ShortCutPan,     ShortCutZoom,  ShortCutRotate, ShortCutZoomWindow,
                     ShortCutZoomAll, ShortCutCoord, ShortCutRuler,  ShortCutGrid};
  ShortCutPan = ShortCutZoom = ShortCutRotate = ShortCutZoomWindow = 0;
  ShortCutZoomAll = ShortCutCoord = ShortCutRuler = ShortCutGrid = 0;
}

void TView3DCore::EnableShortCuts() {
  ShortCutPan = mShortCutValues[0];
  ShortCutZoom = mShortCutValues[1];
  ShortCutRotate = mShortCutValues[2];
  ShortCutZoomWindow = mShortCutValues[3];
  ShortCutZoomAll = mShortCutValues[4];
  ShortCutCoord = mShortCutValues[5];
  ShortCutRuler = mShortCutValues[6];
  ShortCutGrid = mShortCutValues[7];
}

}  // namespace nelvo::view
