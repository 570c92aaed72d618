#pragma once

#include <cstdint>
#include <functional>

#include "view/Colors.h"
#include "view/GraphBase.h"

namespace nelvo::panels {

// The corner of the LED; poBottonRight is the name forms store.
enum class TLocation { poTopLeft, poTopRight, poBottonRight, poBottomLeft };

// The push button with a small LED in one corner: every click flips State
// and the LED shows it. The window feeds the toolkit's mouse sequence in;
// a double click arrives as press, release, double-click, release, so the
// first release clicks, the double-click toggles again and the last
// release clicks nothing.
class TMButtonCore {
public:
  bool State() const { return fState; }
  void SetState(bool value);
  view::TColor TrueColor() const { return fTrueColor; }
  void SetTrueColor(view::TColor value);
  view::TColor FalseColor() const { return fFalseColor; }
  void SetFalseColor(view::TColor value);
  TLocation Position() const { return fPosition; }
  void SetPosition(TLocation value);
  uint16_t LedRadius() const { return fLedRadius; }
  void SetLedRadius(uint16_t value);
  uint16_t FromBorder() const { return fFromBorder; }
  void SetFromBorder(uint16_t value);

  bool Sunken() const { return fButtonDown; }
  view::TColor LedColor() const { return fState ? fTrueColor : fFalseColor; }
  // The face inside the 2-pixel bevel of a width x height button.
  static view::TRect FaceBox(int width, int height) { return {2, 2, width - 2, height - 2}; }
  // The LED's box in a face box.
  view::TRect LedBox(const view::TRect& face) const;

  // Mouse input of the window; leftOnly: the left button alone is held,
  // no modifier key.
  void MouseDown(bool left, bool enabled);
  void MouseMove(bool leftOnly, int x, int y, int width, int height);
  // A release; clicks when it ends a left press over the button.
  void MouseUp(bool left, bool inside, bool enabled);
  void DoubleClick(bool enabled);
  void Click();

  std::function<void()> onClick;
  std::function<void()> onDblClick;
  // A synchronous repaint.
  std::function<void()> onRepaint;

private:
  template <typename T>
  void Store(T& field, T value);
  void Repaint();

  view::TColor fTrueColor = view::clRed;
  view::TColor fFalseColor = view::clBlack;
  bool fState = false;
  bool fButtonDown = false;
  TLocation fPosition = TLocation::poTopLeft;
  uint16_t fLedRadius = 10;
  uint16_t fFromBorder = 5;
  bool fPressed = false;      // a left press that may end in a click
  bool fAfterDouble = false;  // the release that follows a double click
};

}  // namespace nelvo::panels
