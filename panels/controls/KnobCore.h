#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "view/Colors.h"

namespace nelvo::panels {

enum class TIndicatorType { itLine, itCircle };
enum class TKnobKey { PageUp, PageDown, End, Home, Left, Down, Up, Right, Other };

// The rotary knob's value, range and pointer logic.
//
// Angles are degrees, 0 to the right, 90 up, counter-clockwise positive.
// Min sits at 240 (lower left), Max at -60 (lower right); the 60 degrees
// at the bottom are dead:
//
//              90
//         .-'  |  '-.
//    180 |     +     | 0
//         '-.     .-'
//       240  '---'  -60
//          Min  dead  Max
//
// The angle per unit is held in single precision, as stored settings
// expect, but used in double arithmetic: on 0..127 the top (150 degrees
// from Min) is 63, not 64.
class TKnobCore {
public:
  TKnobCore();

  int32_t Min() const { return fMin; }
  int32_t Max() const { return fMax; }
  int32_t Position() const { return fPosition; }
  void SetMin(int32_t value) { SetParams(fPosition, value, fMax); }
  void SetMax(int32_t value) { SetParams(fPosition, fMin, value); }
  void SetPosition(int32_t value) { SetParams(value, fMin, fMax); }
  // The one place where value and range change; always raises onChange.
  void SetParams(int32_t position, int32_t min, int32_t max);

  uint16_t PageSize = 10;
  bool ShowFocusedState = true;
  bool SpringLoaded() const { return fSpringLoaded; }
  void SetSpringLoaded(bool sprung);

  view::TColor LineColor() const { return fLineColor; }
  void SetLineColor(view::TColor value);
  view::TColor Color() const { return fKnobColor; }
  void SetColor(view::TColor value);
  TIndicatorType IndicatorType() const { return fIndicatorType; }
  void SetIndicatorType(TIndicatorType value);
  bool ShowIndicator() const { return fShowIndicator; }
  void SetShowIndicator(bool value);
  bool DrawBorder() const { return fDrawBorder; }
  void SetDrawBorder(bool value);
  bool RotateImage() const { return fRotateImage; }
  void SetRotateImage(bool value);
  float LineLength() const { return fLineLength; }
  void SetLineLength(float value);
  float LineWidth() const { return fLineWidth; }
  void SetLineWidth(float value);
  const std::string& Caption() const { return fCaption; }
  void SetCaption(std::string caption);

  int32_t Diameter() const { return fDiameter; }
  float Radius() const { return fRadius; }
  float AngleInterval() const { return fAngleInterval; }
  int32_t Angle() const { return fAngle; }
  int32_t MouseAngle() const { return fMouseAngle; }
  bool Dragging() const { return fDragging; }
  int32_t CalcPosition(int32_t angle) const;

  // What the window tells the core.
  bool Focused = false;
  bool Enabled = true;
  // Transparent, or a knob image set: the face is a picture.
  bool ImageMode = false;

  // The pointer's angle over a width x height control.
  static int32_t PointerAngle(int x, int y, int width, int height);
  void MouseMove(int x, int y, int width, int height);
  // A left press; inside the disc it takes the focus and jumps there.
  void MouseDown(int x, int y, int width, int height);
  void MouseUp();
  void MouseLeave();
  void KeyDown(TKnobKey key);
  void FocusIn();
  void FocusOut();
  void EnabledChanged();
  // The square side a resize to width x height gives; stores it.
  int32_t Resize(int width, int height);

  // The state ring's colour now.
  view::TColor StateColor() const;
  // The label text for a value: "%d " and the caption.
  std::string LabelText(int32_t value) const;

  std::function<void()> onChange;
  std::function<void()> onRedraw;       // the whole knob, at once
  std::function<void()> onStateRedraw;  // the state ring and indicator
  std::function<void()> onInvalidate;   // a later repaint
  std::function<void(int32_t)> onShowPosition;
  std::function<void()> onFocusRequest;

private:
  void SetSteps();
  void CalcAngle();
  void ShowPosition(int32_t value);
  template <typename T>
  void StoreAndInvalidate(T& field, T value);
  void Call(const std::function<void()>& f) const {
    if (f)
      f();
  }

  view::TColor fLineColor = view::clActiveCaption;
  view::TColor fKnobColor = view::clBtnFace;
  int32_t fMin = 0;
  int32_t fMax = 127;
  int32_t fPosition = 0;
  bool fSpringLoaded = false;
  int32_t fDiameter = 40;
  float fRadius = 20.0f;
  float fAngleInterval = 0;
  int32_t fAngle = 240;
  int32_t fMouseAngle = 0;
  bool fDragging = false;
  TIndicatorType fIndicatorType = TIndicatorType::itLine;
  bool fShowIndicator = true;
  bool fDrawBorder = true;
  bool fRotateImage = true;
  float fLineLength = 3.0f;
  float fLineWidth = 2.0f;
  std::string fCaption;
};

}  // namespace nelvo::panels
