#pragma once

#include <cstdint>
#include <vector>

#include "view/Colors.h"

namespace nelvo::panels {

// One pixel of a 24-bit row, in memory order.
struct TRGBTriple2 {
  uint8_t B = 0;
  uint8_t G = 0;
  uint8_t R = 0;

  bool operator==(const TRGBTriple2&) const = default;
};

// A 24-bit off-screen bitmap: rows of blue, green, red bytes, top row first.
// The anti-aliased drawers write its rows straight; the windows turn it into
// a toolkit image to show it.
class TPixelImage {
public:
  TPixelImage() = default;
  TPixelImage(int width, int height, view::TColor fill = view::clBlack);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  bool Empty() const { return mWidth <= 0 || mHeight <= 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }

  // Resizes and fills with one colour.
  void SetSize(int width, int height, view::TColor fill = view::clBlack);
  void Fill(view::TColor color);

  TRGBTriple2* Row(int y) { return mPixels.data() + static_cast<size_t>(y) * mWidth; }
  const TRGBTriple2* Row(int y) const { return mPixels.data() + static_cast<size_t>(y) * mWidth; }
  TRGBTriple2& At(int x, int y) { return Row(y)[x]; }
  const TRGBTriple2& At(int x, int y) const { return Row(y)[x]; }

  // As 0x00BBGGRR; pixels outside read as black, writes outside are dropped.
  view::TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, view::TColor color);

  bool operator==(const TPixelImage&) const = default;

private:
  int mWidth = 0;
  int mHeight = 0;
  std::vector<TRGBTriple2> mPixels;
};

inline TRGBTriple2 ToTriple(view::TColor color) {
  return {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
          static_cast<uint8_t>(color)};
}
inline view::TColor ToColor(const TRGBTriple2& p) {
  return view::RGB(p.R, p.G, p.B);
}

}  // namespace nelvo::panels
