/*
 * Turns pointer, key and property input into a value in a range and the angle that shows it, and
 * reports changes through callbacks. Every change of value ends in SetParams, which stores range,
 * position and angle before it calls out. MouseMove keeps the pointer's angle in fMouseAngle;
 * MouseDown and MouseUp turn that stored angle into a position, so a move to the pressed point has
 * to come first.
 */
#include "panels/controls/KnobCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/Rounding.h"

namespace nelvo::panels {

namespace {
int32_t RoundToInt(double v) {
  return static_cast<int32_t>(platform::roundEven(v));
}

// A key step that cannot overflow at the ends of the integer range.
int32_t Stepped(int32_t position, int64_t delta) {
  return static_cast<int32_t>(std::clamp<int64_t>(
      position + delta, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

TKnobCore::TKnobCore() {
  // SetParams renews the step only when an end of the range changes; left at 0 here, CalcPosition
  // would give Min for any angle.
  SetSteps();
  CalcAngle();
}

void TKnobCore::SetSteps() {
  fAngleInterval =
      fMax != fMin ? static_cast<float>(300.0 / (static_cast<double>(fMax) - fMin)) : 0.0f;
}

void TKnobCore::CalcAngle() {
  fAngle = 240 - RoundToInt((static_cast<double>(fPosition) - fMin) * double{fAngleInterval});
}

int32_t TKnobCore::CalcPosition(int32_t angle) const {
  if (fAngleInterval == 0)
    return fMin;
  // A range as wide as 32 bits goes past them in the sum (the single-
  // precision step rounds the far end beyond Max): 64 bits, then the range.
  const auto steps =
      static_cast<int64_t>(platform::roundEven((240.0 - angle) / double{fAngleInterval}));
  // Angle 90 on 0..127 is 150 / 2.3622, just under 63.5, so 63. A reversed range needs its ends
  // put in order for clamp.
  const auto [lo, hi] = std::minmax(fMin, fMax);
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{fMin} + steps, lo, hi));
}

void TKnobCore::SetParams(int32_t position, int32_t min, int32_t max) {
  if (min != fMin) {
    fMin = min;
    SetSteps();
  }
  if (max != fMax) {
    fMax = max;
    SetSteps();
  }
  // The step is negative only when Max lies below Min. Equal ends give 0 and come through here,
  // which pins the position to that one value.
  if (fAngleInterval >= 0) {
    if (position < min)
      position = min;
    if (position > max)
      position = max;
  } else {
    // A reversed range, kept as it always behaved: past one end is the other.
    if (position > min)
      position = max;
    // With 10..0, a position of 12 becomes 0 and one of -3 becomes 10.
    if (position < max)
      position = min;
  }
  fPosition = position;
  CalcAngle();
  Call(onRedraw);
  ShowPosition(fPosition);
  Call(onChange);
}

void TKnobCore::SetSpringLoaded(bool sprung) {
  fSpringLoaded = sprung;
  if (sprung)
    SetPosition(0);
}

template <typename T>
void TKnobCore::StoreAndInvalidate(T& field, T value) {
  if (field == value)
    return;
  field = value;
  Call(onInvalidate);
}

void TKnobCore::SetLineColor(view::TColor value) {
  fLineColor = value;
  Call(onInvalidate);
}
void TKnobCore::SetColor(view::TColor value) {
  StoreAndInvalidate(fKnobColor, value);
}
void TKnobCore::SetIndicatorType(TIndicatorType value) {
  StoreAndInvalidate(fIndicatorType, value);
}
void TKnobCore::SetShowIndicator(bool value) {
  StoreAndInvalidate(fShowIndicator, value);
}
void TKnobCore::SetDrawBorder(bool value) {
  StoreAndInvalidate(fDrawBorder, value);
}
void TKnobCore::SetRotateImage(bool value) {
  StoreAndInvalidate(fRotateImage, value);
}

void TKnobCore::SetLineLength(float value) {
  if (value == fLineLength)
    return;
  if (value <= 3)
    value = 3;
  // The upper limit is applied last and wins: at radius 20 a length of 15 becomes 11, at radius 10
  // a length of 5 becomes 1.
  if (value >= fRadius - 9)
    value = fRadius - 9;
  StoreAndInvalidate(fLineLength, value);
}

void TKnobCore::SetLineWidth(float value) {
  if (value == fLineWidth)
    return;
  if (value <= 1)
    value = 1;
  if (value >= 8)
    value = 8;
  StoreAndInvalidate(fLineWidth, value);
}

void TKnobCore::SetCaption(std::string caption) {
  fCaption = std::move(caption);
  ShowPosition(fPosition);
}

int32_t TKnobCore::PointerAngle(int x, int y, int width, int height) {
  const int cx = width / 2;
  const int cy = height / 2;
  int32_t a;
  if (x == cx) {
    a = y <= cy ? 90 : 240;
  } else {
    // y grows downwards, hence cy - y. atan covers only the right half, so points on the left get
    // half a turn more: in a 40 x 40 control (10, 30) gives 45, then 225.
    const double d = std::atan(double(cy - y) / double(x - cx)) * 180 / std::numbers::pi;
    a = RoundToInt(d);
    if (x < cx)
      a = (a + 540) % 360;
  }
  // The dead gap goes to the nearer end: 241..270 on the left to Min, -90..-61 on the right to
  // Max.
  if (a > 240 && a <= 270)
    a = 240;
  if (a < -60)
    a = -60;
  return a;
}

void TKnobCore::MouseMove(int x, int y, int width, int height) {
  const int32_t a = PointerAngle(x, y, width, height);
  // No jump across the dead gap while dragging.
  if (fDragging && ((fPosition == fMin && a < 90) || (fPosition == fMax && a > 90)))
    return;
  // The return above leaves the old angle in place, so MouseUp does not make the jump either.
  fMouseAngle = a;
  const int32_t p = CalcPosition(a);
  if (fDragging && p != fPosition)
    SetPosition(p);
  ShowPosition(p);
}

void TKnobCore::MouseDown(int x, int y, int width, int height) {
  const double rx = width / 2.0, ry = height / 2.0;
  // Tests the pixel's centre against the ellipse that fills the control: in 40 x 40 the corner (0,
  // 0) gives about 1.9 and is ignored.
  const double ex = (x + 0.5 - rx) / rx, ey = (y + 0.5 - ry) / ry;
  if (rx <= 0 || ry <= 0 || ex * ex + ey * ey > 1)
    return;
  Call(onFocusRequest);
  // Set after the focus request, since a FocusOut arriving during it would clear the flag, and
  // before SetPosition, so that its redraw already finds the dragging colour.
  fDragging = true;
  SetPosition(CalcPosition(fMouseAngle));
}

void TKnobCore::MouseUp() {
  if (!fDragging)
    return;
  if (fSpringLoaded) {
    SetPosition(0);
  } else {
    const int32_t p = CalcPosition(fMouseAngle);
    if (p != fPosition)
      SetPosition(p);
  }
  fDragging = false;
  Call(onStateRedraw);
}

void TKnobCore::MouseLeave() {
  ShowPosition(fPosition);
}

void TKnobCore::KeyDown(TKnobKey key) {
  switch (key) {
    case TKnobKey::PageUp:
      SetPosition(Stepped(fPosition, PageSize));
      break;
    case TKnobKey::PageDown:
      SetPosition(Stepped(fPosition, -int64_t{PageSize}));
      break;
    case TKnobKey::End:
      SetPosition(fMax);
      break;
    case TKnobKey::Home:
      SetPosition(fMin);
      break;
    case TKnobKey::Left:
    case TKnobKey::Down:
      SetPosition(Stepped(fPosition, -1));
      break;
    case TKnobKey::Up:
    case TKnobKey::Right:
      SetPosition(Stepped(fPosition, 1));
      break;
    case TKnobKey::Other:
      break;
  }
}

void TKnobCore::FocusIn() {
  Focused = true;
  if (ShowFocusedState)
    Call(onStateRedraw);
}

void TKnobCore::FocusOut() {
  Focused = false;
  fDragging = false;
  if (fSpringLoaded)
    SetPosition(0);
  if (ShowFocusedState)
    Call(onStateRedraw);
}

void TKnobCore::EnabledChanged() {
  Call(onStateRedraw);
}

int32_t TKnobCore::Resize(int width, int height) {
  // Growing past the stored diameter in either direction takes the larger side, anything else the
  // smaller: from 40, 50 x 40 gives 50 and 40 x 30 gives 30.
  const int32_t side =
      (height > fDiameter || width > fDiameter) ? std::max(width, height) : std::min(width, height);
  fDiameter = side;
  fRadius = side / 2.0f;
  return side;
}

view::TColor TKnobCore::StateColor() const {
  if (!Enabled)
    return 0x808080;
  if (fDragging || (ShowFocusedState && Focused))
    return 0x000000;
  return 0x3F3F3F;
}

std::string TKnobCore::LabelText(int32_t value) const {
  return std::to_string(value) + " " + fCaption;
}

void TKnobCore::ShowPosition(int32_t value) {
  if (onShowPosition)
    onShowPosition(value);
}

}  // namespace nelvo::panels
