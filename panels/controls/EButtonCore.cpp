/*
 * Keeps the state of a gradient button and works out what its window should draw, without drawing
 * itself. Mouse and focus events set flags and ask for a repaint, and Paint then turns those flags
 * into one of three looks. The arrow shapes share one corner order, and HitTest uses the region
 * shape to decide which pixels belong to the button.
 */
#include "panels/controls/EButtonCore.h"

#include "platform/Rounding.h"
#include "view/SystemColors.h"

namespace nelvo::panels {

namespace {

using view::TColor;
using view::TPoint;

int Channel(TColor c, int shift) {
  return static_cast<int>((c >> shift) & 0xFF);
}

// Winding number of the pixel's centre; non-zero is inside.
bool InPolygon(const std::vector<TPoint>& polygon, double x, double y) {
  int winding = 0;
  // The modulo closes the outline from the last corner to the first. Each edge includes its upper
  // end and excludes its lower one, so a corner shared by two edges is not counted twice.
  for (size_t i = 0; i < polygon.size(); ++i) {
    const TPoint& a = polygon[i];
    const TPoint& b = polygon[(i + 1) % polygon.size()];
    const double cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
    if (a.y <= y) {
      if (b.y > y && cross > 0)
        ++winding;
    } else if (b.y <= y && cross < 0) {
      --winding;
    }
  }
  return winding != 0;
}

bool InRoundedRect(double x, double y, int width, int height, int rw, int rh) {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return false;
  const double ax = rw / 2.0, ay = rh / 2.0;
  // A corner without width or height leaves a plain rectangle, and returning here avoids dividing
  // by zero.
  if (ax <= 0 || ay <= 0)
    return true;
  // Pulls the point to the nearest corner-ellipse centre; between the corners the difference is 0.
  // With 5 x 5 corners, (0.5, 0.5) gives 0.64 + 0.64 = 1.28 and is outside, while (1.5, 0.5) gives
  // 0.16 + 0.64 = 0.8 and is inside.
  const double cx = x < ax ? ax : (x > width - ax ? width - ax : x);
  const double cy = y < ay ? ay : (y > height - ay ? height - ay : y);
  const double dx = (x - cx) / ax, dy = (y - cy) / ay;
  return dx * dx + dy * dy <= 1;
}

}  // namespace

void TEButtonCore::SetDefault(bool value) {
  if (value == FDefault)
    return;
  FDefault = value;
  // Takes effect at once, without waiting for the next focus change.
  FActive = value;
  Repaint();
}

TColor TEButtonCore::GetMonoColorValue(TColor color) {
  color = view::ResolveColor(color);
  // The weights add up to 0.991, so the sum fits a byte; white comes out as 253.
  const auto g = static_cast<uint8_t>(platform::roundEven(
      0.114 * Channel(color, 0) + 0.578 * Channel(color, 8) + 0.299 * Channel(color, 16)));
  return view::RGB(g, g, g);
}

std::vector<TGradientLine> TEButtonCore::GradientLines(TColor first, TColor second, int direction,
                                                       int width, int height) {
  // Resolved before comparing, so a system colour and a plain colour of the same RGB count as
  // equal.
  first = view::ResolveColor(first);
  second = view::ResolveColor(second);
  std::vector<TGradientLine> lines;
  if (first == second || direction == 0)
    return lines;
  const bool vertical = direction == 1;  // left to right: vertical lines
  // A side of 2 or less gives no lines and so never divides by n. Height 12 gives n = 10, and a
  // channel going from 0 to 200 is 20 on the first line and 200 on the last.
  const int n = vertical ? width - 2 : height - 2;
  for (int a = 1; a <= n; ++a) {
    auto mix = [&](int shift) {
      const int f = Channel(first, shift), s = Channel(second, shift);
      return static_cast<uint8_t>(platform::roundEven(double(a) * (s - f) / n + f));
    };
    const TColor c = view::RGB(mix(0), mix(8), mix(16));
    lines.push_back(vertical ? TGradientLine{a, 1, a, height - 1, c}
                             : TGradientLine{1, a, width - 1, a, c});
  }
  return lines;
}

TEButtonPaint TEButtonCore::Paint(bool enabled) const {
  // Dragging off with the button held drops the pressed look, and coming back restores it, because
  // FMouseDown outlasts MouseLeave.
  const bool pressed = FMouseOver && FMouseDown;
  const auto byState = State != 0 ? TEButtonPicture::On : TEButtonPicture::Off;
  if (!FMouseOver || !enabled) {
    // The caption is a pointer into this button, so the result must not outlive it. The three
    // gradient enums list their values in the same order, which makes the casts give 0, 1 or 2.
    TEButtonPaint p{TEButtonLook::Normal, Color,    Color2,   PenColor, static_cast<int>(Gradient),
                    BrushStyle,           &Caption, !enabled, byState};
    if (!enabled) {
      p.first = GetMonoColorValue(p.first);
      p.second = GetMonoColorValue(p.second);
      p.pen = GetMonoColorValue(p.pen);
    }
    return p;
  }
  if (pressed)
    return {TEButtonLook::Pressed,
            ColorDown,
            ColorDown2,
            PenColorDown,
            static_cast<int>(GradientDown),
            BrushStyleDown,
            &CaptionDown,
            false,
            PictureUseOnlyOne ? TEButtonPicture::On : TEButtonPicture::Down};
  return {TEButtonLook::Over,
          ColorOver,
          ColorOver2,
          PenColorOver,
          static_cast<int>(GradientOver),
          BrushStyleOver,
          &CaptionOver,
          false,
          PictureUseOnlyOne ? byState : TEButtonPicture::Over};
}

std::vector<TPoint> TEButtonCore::FillPolygon(int w, int h) const {
  // At 60 x 30, s is 5 and m is 30: the right arrow's shaft runs from y 5 to 25 and its tip is at
  // (59, 15).
  const int s = h / 6, m = w / 2;
  if (QuorvaneKind == TQuorvaneKind::ekArrowRight)
    return {{1, h - s}, {1, s}, {m, s}, {m, 1}, {w - 1, h / 2}, {m, h - 1}, {m, h - s}};
  if (QuorvaneKind == TQuorvaneKind::ekArrowLeft)
    return {{w - 1, h - s}, {w - 1, s}, {m, s}, {m, 1}, {1, h / 2}, {m, h - 1}, {m, h - s}};
  return {};
}

std::vector<TPoint> TEButtonCore::FocusPolygon(int w, int h) const {
  const int s = h / 6, m = w / 2;
  if (QuorvaneKind == TQuorvaneKind::ekArrowRight)
    return {{2, h - s - 1}, {2, s + 1},     {m + 1, s + 1},    {m + 1, 2},
            {w - 2, h / 2}, {m + 1, h - 2}, {m + 1, h - s - 1}};
  if (QuorvaneKind == TQuorvaneKind::ekArrowLeft)
    return {{w - 2, h - s - 1}, {w - 2, s + 1}, {m - 1, s + 1},    {m - 1, 2},
            {2, h / 2},         {m - 1, h - 2}, {m - 1, h - s - 1}};
  return {};
}

std::vector<TPoint> TEButtonCore::DefaultPolygon(int w, int h) const {
  std::vector<TPoint> polygon = FillPolygon(w, h);
  // Relies on FillPolygon's order, where index 3 is the upper corner of the arrow head; here it
  // moves up from y 1 to 0.
  if (QuorvaneKind == TQuorvaneKind::ekArrowRight)
    polygon[3] = {w / 2, 0};
  return polygon;
}

std::vector<TPoint> TEButtonCore::RegionPolygon(int w, int h) const {
  const int s = h / 6, m = w / 2;
  if (QuorvaneKind == TQuorvaneKind::ekArrowRight)
    return {{1, h - s + 1}, {1, s}, {m, s}, {m, 0}, {w, h / 2}, {m, h}, {m, h - s + 1}};
  if (QuorvaneKind == TQuorvaneKind::ekArrowLeft)
    return {{w, h - s}, {w, s}, {m + 1, s}, {m + 1, 0}, {0, h / 2}, {m + 1, h}, {m + 1, h - s + 1}};
  return {};
}

bool TEButtonCore::HitTest(int x, int y, int width, int height) const {
  switch (QuorvaneKind) {
    case TQuorvaneKind::ekButton:
      return x >= 0 && y >= 0 && x < width && y < height;
    case TQuorvaneKind::ekRounded:
      // The half pixel tests the pixel's centre instead of its top left corner.
      return InRoundedRect(x + 0.5, y + 0.5, width + 1, height + 1, RoundedW, RoundedH);
    default:
      return InPolygon(RegionPolygon(width, height), x + 0.5, y + 0.5);
  }
}

int TEButtonCore::CaptionX(int textWidth, int width) const {
  switch (QuorvaneKind) {
    case TQuorvaneKind::ekArrowRight:
      // Moves the text towards the shaft: width 100 and text 40 give 10 here, 50 for the left
      // arrow and 30 when centred.
      return (width - textWidth) / 6;
    case TQuorvaneKind::ekArrowLeft:
      return (width - textWidth) / 6 * 5;
    default:
      return (width - textWidth) / 2;
  }
}

void TEButtonCore::MouseEnter() {
  FMouseOver = true;
  Repaint();
}

void TEButtonCore::MouseLeave() {
  FMouseOver = false;
  Repaint();
}

bool TEButtonCore::MouseDown(bool left, bool enabled) {
  if (!enabled)
    return false;
  // Other mouse buttons still take the focus but neither press the button nor raise onMouseDown.
  if (left) {
    FMouseDown = true;
    // Repaints first, so the pressed look is requested before the handler runs.
    Repaint();
    if (onMouseDown)
      onMouseDown();
  }
  return true;
}

// Takes no enabled flag, so a button disabled while held still loses its pressed state.
void TEButtonCore::MouseUp() {
  FMouseDown = false;
  Repaint();
  if (onMouseUp)
    onMouseUp();
}

void TEButtonCore::Click(bool enabled) {
  if (enabled && onClick)
    onClick();
}

void TEButtonCore::FocusChanged(bool isEButton, bool isThis) {
  // Focus on another button of this kind takes Enter away from the default one; focus on any other
  // control gives it back.
  FActive = isEButton ? isThis : FDefault;
  Repaint();
}

bool TEButtonCore::DialogKey(bool visible, bool enabled) {
  // Being active is not enough: a focused button without the default flag does not answer here.
  if (!(FActive && visible && FDefault))
    return false;
  Click(enabled);
  return true;
}

}  // namespace nelvo::panels
