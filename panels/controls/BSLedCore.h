#pragma once

#include <cstdint>
#include <functional>

#include "view/Colors.h"
#include "view/GraphBase.h"

namespace nelvo::panels {

enum class TLedBorderStyle { bsFlat, bsCtl3D, bsStatusControl };

// The round indicator lamp: a lit or unlit disc inside a flat or sunken
// ring. Every setter ignores an equal value; a change asks for a repaint
// and raises onChange.
class TBSLedCore {
public:
  view::TColor BackColor() const { return FBackColor; }
  void SetBackColor(view::TColor value);
  view::TColor Color() const { return FColor; }
  void SetColor(view::TColor value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  TLedBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TLedBorderStyle value);
  bool Ctl3D() const { return FBorderStyle == TLedBorderStyle::bsCtl3D; }
  void SetCtl3D(bool value);
  bool LightOn() const { return FOn; }
  void SetLight(bool value);

  // The disc's colour as it shows now.
  view::TColor DiscColor() const { return FOn ? FColor : FBackColor; }
  // The ring's pen width in pixels (0 draws a one-pixel line).
  int RingPenWidth() const { return FBorderWidth; }
  // The disc's box inside a client box of width x height.
  view::TRect DiscBox(int width, int height) const;

  std::function<void()> onChange;
  // Asks the window for a repaint.
  std::function<void()> onInvalidate;

private:
  template <typename T>
  void Store(T& field, T value);
  void Changed();

  view::TColor FBackColor = view::clWhite;
  view::TColor FColor = view::clRed;
  int FBorderWidth = 0;
  TLedBorderStyle FBorderStyle = TLedBorderStyle::bsCtl3D;
  bool FOn = false;
};

}  // namespace nelvo::panels
