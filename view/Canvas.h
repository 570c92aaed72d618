#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "view/Colors.h"
#include "view/Pen.h"
#include "view/Point.h"

namespace nelvo::view {

enum class TBrushStyle : uint8_t { bsSolid = 0, bsClear = 1 };

// How closed shapes are filled; a clear brush leaves the inside alone.
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;

  bool operator==(const TBrush&) const = default;
};

// The font of texts; Size is in points.
struct TFont {
  std::string Name = "Tahoma";
  int32_t Size = 8;
  bool Bold = false;
  TColor Color = clBlack;

  bool operator==(const TFont&) const = default;
};

// What graphic elements draw on. Like a GDI device context it keeps its
// state: pen, brush and font stay in force until they are set again, so
// every drawing call uses whatever was set last. Coordinates are pixels
// with y growing downwards.
class TCanvas {
public:
  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  virtual ~TCanvas() = default;

  virtual void setPen(const TPen& pen) { mPen = pen; }
  const TPen& pen() const { return mPen; }
  virtual void setBrush(const TBrush& brush) { mBrush = brush; }
  const TBrush& brush() const { return mBrush; }
  virtual void setFont(const TFont& font) { mFont = font; }
  const TFont& font() const { return mFont; }

  virtual void moveTo(int32_t x, int32_t y) = 0;
  // A line with the pen from the current position to (x, y), which becomes
  // the current position.
  virtual void lineTo(int32_t x, int32_t y) = 0;
  // The ellipse inside the box of two corners given in any order, outlined
  // with the pen and filled with the brush.
  virtual void ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  // The pie of the ellipse in the box (x1, y1)-(x2, y2), from the ray
  // through A = (x3, y3) counter-clockwise on the screen to the ray through
  // B = (x4, y4), outlined with the pen and filled with the brush.
  virtual void pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                   int32_t x4, int32_t y4) = 0;
  // A closed polygon, outlined with the pen and filled with the brush.
  virtual void polygon(std::span<const TPoint> points) = 0;
  virtual void setPixel(int32_t x, int32_t y, TColor color) = 0;
  // Text with the font, its top-left corner at (x, y). With a solid brush
  // the text's box is filled with the brush colour first, as GDI does.
  virtual void textOut(int32_t x, int32_t y, std::string_view text) = 0;
  // Fills the rectangle with the brush colour, the pen not taking part.
  virtual void fillRect(const TRect& rect) = 0;
  // The area drawing reaches: the whole drawing surface.
  virtual TRect clipRect() const = 0;

  // Changes one attribute, keeping the others in force.
  void setPenMode(TPenMode mode) {
    TPen p = mPen;
    p.Mode = mode;
    setPen(p);
  }
  void setBrushStyle(TBrushStyle style) {
    TBrush b = mBrush;
    b.Style = style;
    setBrush(b);
  }

private:
  TPen mPen;
  TBrush mBrush;
  TFont mFont;
};

}  // namespace nelvo::view
