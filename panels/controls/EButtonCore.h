#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "view/Colors.h"
#include "view/Point.h"

namespace nelvo::panels {

enum class TQuorvaneKind { ekButton, ekRounded, ekArrowLeft, ekArrowRight };
enum class TEGradient { egNone, egLeftToRight, egTopToBottom };
enum class TEGradientOver { goNone, goLeftToRight, goTopToBottom };
enum class TEGradientDown { gdNone, gdLeftToRight, gdTopToBottom };
enum class TEBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
// The three looks; the pictures of each.
enum class TEButtonLook { Normal, Over, Pressed };
enum class TEButtonPicture { None, Off, On, Over, Down };

// One line of a gradient fill, from (x1, y1) to (x2, y2).
struct TGradientLine {
  int x1, y1, x2, y2;
  view::TColor color;
};

// What one look paints with, colours already greyed for a disabled button.
struct TEButtonPaint {
  TEButtonLook look;
  view::TColor first, second, pen;
  int gradient;  // 0 none, 1 left to right, 2 top to bottom
  TEBrushStyle brush;
  const std::string* caption;
  bool greyFont;  // the font colour greyed as well
  TEButtonPicture picture;
};

// The gradient button: a rectangle, rounded rectangle or arrow with three
// looks (normal, pointer over, pressed), each with its own colours,
// gradient, pen, caption and picture; disabled it shows the normal look in
// grey. The window paints what Paint() describes and feeds events in.
class TEButtonCore {
public:
  view::TColor Color = 0xFFFFFF, ColorOver = 0xFFFFFF, ColorDown = 0x808080;
  view::TColor Color2 = 0x808080, ColorOver2 = 0x808080, ColorDown2 = 0xFFFFFF;
  TEBrushStyle BrushStyle = TEBrushStyle::bsSolid, BrushStyleOver = TEBrushStyle::bsSolid,
               BrushStyleDown = TEBrushStyle::bsSolid;
  view::TColor PenColor = view::clSilver, PenColorOver = view::clAqua,
               PenColorDown = view::clSilver;
  std::string Caption, CaptionOver, CaptionDown;
  bool OnFocusedShow = true;
  view::TColor OnFocusedColor = view::clAqua;
  bool OnDefaultShow = true;
  view::TColor OnDefaultColor = view::clBlack;
  TQuorvaneKind QuorvaneKind = TQuorvaneKind::ekButton;
  TEGradient Gradient = TEGradient::egTopToBottom;
  TEGradientOver GradientOver = TEGradientOver::goTopToBottom;
  TEGradientDown GradientDown = TEGradientDown::gdTopToBottom;
  int32_t RoundedW = 5, RoundedH = 5;
  bool PictureUseOnlyOne = true;
  uint8_t State = 0;  // stored without a repaint

  // Stores a changed value and repaints at once; an equal one does nothing.
  template <typename T, typename V>
  void Set(T TEButtonCore::*field, V value) {
    if (this->*field == value)
      return;
    this->*field = value;
    Repaint();
  }
  // The corner ellipse; stored and repainted even when equal.
  void SetRoundedW(int32_t value) {
    RoundedW = value;
    Repaint();
  }
  void SetRoundedH(int32_t value) {
    RoundedH = value;
    Repaint();
  }
  // The default flag also resets who answers Enter.
  void SetDefault(bool value);
  bool Default() const { return FDefault; }
  bool Active() const { return FActive; }
  bool MouseOver() const { return FMouseOver; }
  bool MouseHeld() const { return FMouseDown; }

  // What to paint now.
  TEButtonPaint Paint(bool enabled) const;
  // The grey of a colour: 0.114 red + 0.578 green + 0.299 blue.
  static view::TColor GetMonoColorValue(view::TColor color);
  // The gradient lines inside a 1-pixel margin of a width x height button;
  // none for equal colours or no direction (the caller then fills flat).
  static std::vector<TGradientLine> GradientLines(view::TColor first, view::TColor second,
                                                  int direction, int width, int height);

  // Shapes of the arrow kinds: fill, focus, default outline and window
  // region (seven corners each); empty for the rectangle kinds.
  std::vector<view::TPoint> FillPolygon(int width, int height) const;
  std::vector<view::TPoint> FocusPolygon(int width, int height) const;
  std::vector<view::TPoint> DefaultPolygon(int width, int height) const;
  std::vector<view::TPoint> RegionPolygon(int width, int height) const;
  // Whether the window region holds the pixel (a rectangle holds them all).
  bool HitTest(int x, int y, int width, int height) const;
  // Caption position for a text of textWidth x textHeight.
  int CaptionX(int textWidth, int width) const;
  static int CaptionY(int textHeight, int height) { return (height - textHeight) / 2; }

  void MouseEnter();
  void MouseLeave();
  // Returns whether the button takes the focus (any press on an enabled one).
  bool MouseDown(bool left, bool enabled);
  void MouseUp();
  // A click of an enabled button raises onClick.
  void Click(bool enabled);
  // The focus went to another control: isEButton tells its kind, isThis
  // whether it is this button.
  void FocusChanged(bool isEButton, bool isThis);
  // Enter without a modifier; true when the button clicked.
  bool DialogKey(bool visible, bool enabled);

  std::function<void()> onClick;
  std::function<void()> onMouseDown;
  std::function<void()> onMouseUp;
  std::function<void()> onRepaint;

private:
  void Repaint() const {
    if (onRepaint)
      onRepaint();
  }

  bool FDefault = false;
  bool FActive = false;
  bool FMouseOver = false;
  bool FMouseDown = false;
};

}  // namespace nelvo::panels
